/*
 * Locates the resource folder and the files in it, and serves localised texts from a JSON table
 * that is read once per process.
 */
#include "Platform/Core/AppResources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

#ifndef APP_RESOURCES_DIR
#define APP_RESOURCES_DIR ""
#endif

namespace AppResources {

QString resourcesPath()
{
    const QString named = qEnvironmentVariable("KAVRI_RESOURCES");
    if (!named.isEmpty())
        return named;
    const QString built = QStringLiteral(APP_RESOURCES_DIR);
    // The build-time folder is used only when it exists at run time; otherwise the lookup falls
    // back to Resources beside the executable.
    if (!built.isEmpty() && QFileInfo(built).isDir())
        return built;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources"));
}

QString pathForResource(const QString& name, const QString& type)
{
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    const QString path = QDir(resourcesPath()).filePath(file);
    return QFileInfo::exists(path) ? path : QString();
}

QString localizedString(const QString& key)
{
    static QMutex mutex;
    static QHash<QString, QString> table;
    static bool loaded = false;
    QMutexLocker lock(&mutex);
    if (!loaded) {
        // Marked loaded before reading, so a missing or unreadable file is not retried and every
        // key then answers itself.
        loaded = true;
        QFile file(QDir(resourcesPath()).filePath(QStringLiteral("Localizable.json")));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = o.begin(); it != o.end(); ++it)
                table.insert(it.key(), it.value().toString());
        }
    }
    return table.value(key, key);
}

}  // namespace AppResources
