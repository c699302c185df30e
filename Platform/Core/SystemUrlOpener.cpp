/*
 * Opens URLs through a replaceable launcher, by default QDesktopServices, and answers whether the
 * desktop has a handler for a scheme by reading the freedesktop association lists.
 * desktopHasHandler builds the list paths, and programsFor pulls the program names for the
 * scheme's key out of each list. A name counts only when its .desktop file exists in one of the
 * application folders.
 */
#include "Platform/Core/SystemUrlOpener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// The programs a list file names for the key, in the sections that associate programs.
QStringList programsFor(const QString& path, const QString& key)
{
    // A missing or unreadable list adds no programs.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList out;
    QString section;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line;
            continue;
        }
        // Lines before any section header, or in other sections such as removed associations, are
        // skipped.
        if (section != QLatin1String("[Default Applications]") && section != QLatin1String("[Added Associations]")
            && section != QLatin1String("[MIME Cache]"))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq <= 0 rejects lines without '=' and lines that start with it. The key must match
        // exactly, and "key=a.desktop;b.desktop;" yields two names.
        if (eq <= 0 || line.left(eq).trimmed() != key)
            continue;
        for (const QString& name : line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            out << name.trimmed();
    }
    return out;
}

}  // namespace

SystemUrlOpener::SystemUrlOpener() : _launcher([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

SystemUrlOpener::SystemUrlOpener(Launcher launcher) : _launcher(std::move(launcher)) {}

bool SystemUrlOpener::handOn(const QUrl& url)
{
    // An empty launcher counts as a refusal rather than a call.
    return _launcher && _launcher(url);
}

bool SystemUrlOpener::hasHandlerForScheme(const QString& scheme) const
{
    return desktopHasHandler(scheme, QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation),
                             QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation));
}

bool SystemUrlOpener::desktopHasHandler(const QString& scheme, const QStringList& configDirs,
                                        const QStringList& applicationDirs)
{
    if (scheme.isEmpty())
        return false;
    // The scheme is lower-cased, so "HTTPS" finds the x-scheme-handler/https entries.
    const QString key = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    QStringList lists;
    for (const QString& dir : configDirs)
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
    for (const QString& dir : applicationDirs) {
        lists << QDir(dir).filePath(QStringLiteral("mimeapps.list"));
        lists << QDir(dir).filePath(QStringLiteral("mimeinfo.cache"));
    }
    for (const QString& list : std::as_const(lists)) {
        for (const QString& program : programsFor(list, key)) {
            // Names with a slash, or without the .desktop suffix, are not looked up, so only files
            // directly inside the application folders are tested.
            if (program.contains(QLatin1Char('/')) || !program.endsWith(QLatin1String(".desktop")))
                continue;
            for (const QString& dir : applicationDirs)
                if (QFile::exists(QDir(dir).filePath(program)))
                    return true;
        }
    }
    return false;
}
