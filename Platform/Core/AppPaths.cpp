/*
 * Maps the app's folders onto one data root, which is KAVRI_HOME when set and the per-user
 * writable app-data location otherwise; the folder functions create their folder on every call
 * before answering.
 */
#include "Platform/Core/AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString homeOverride()
{
    return qEnvironmentVariable("KAVRI_HOME");
}

QString dataRoot()
{
    const QString home = homeOverride();
    // An empty KAVRI_HOME counts as unset.
    if (!home.isEmpty())
        return home;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

}  // namespace

namespace AppPaths {

QString documentsPath()
{
    const QString path = QDir(dataRoot()).filePath(QStringLiteral("Documents"));
    QDir().mkpath(path);
    return path;
}

QString libraryFile(const QString& fileName)
{
    const QString dir = QDir(dataRoot()).filePath(QStringLiteral("Library"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(fileName);
}

QString cachesFile(const QString& fileName)
{
    const QString dir = QDir(dataRoot()).filePath(QStringLiteral("Library/Caches"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(fileName);
}

QString userDefaultsFile()
{
    const QString dir = QDir(dataRoot()).filePath(QStringLiteral("Preferences"));
    QDir().mkpath(dir);
    return QDir(dir).filePath(QStringLiteral("defaults.ini"));
}

QString configFile()
{
    const QString named = qEnvironmentVariable("KAVRI_CONFIG");
    if (!named.isEmpty())
        return named;
    // Unlike the other paths, neither this fallback nor a file named by KAVRI_CONFIG has its
    // folder created.
    return QDir(dataRoot()).filePath(QStringLiteral("kavri.ini"));
}

QString documentFile(const QString& fileName)
{
    return QDir(documentsPath()).filePath(fileName);
}

bool isSafeFileToken(const QString& token)
{
    if (token.isEmpty() || token.size() > 64)
        return false;
    // Checks each UTF-16 code unit against ASCII ranges only, so accented letters, dots and
    // slashes fail: "line_7-a" passes, while "a.b" and any 65-character token do not.
    for (const QChar c : token) {
        const char16_t u = c.unicode();
        const bool ok
            = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace AppPaths
