#pragma once

#include <QStringList>
#include <functional>

#include "Platform/Core/UrlOpener.h"

// Opens URLs with the desktop's handlers (QDesktopServices). The launcher can be replaced so
// that the refusal rules are tested without starting a browser.
class SystemUrlOpener : public UrlOpener {
public:
    using Launcher = std::function<bool(const QUrl&)>;

    SystemUrlOpener();
    explicit SystemUrlOpener(Launcher launcher);

    // Asks the desktop's application lists (the freedesktop "mimeapps.list" and
    // "mimeinfo.cache" files) for a program of "x-scheme-handler/<scheme>" whose .desktop file
    // is installed.
    bool hasHandlerForScheme(const QString& scheme) const override;
    // The same over given folders: configuration folders (holding mimeapps.list) and
    // application folders (holding the .desktop files, mimeapps.list and mimeinfo.cache).
    static bool desktopHasHandler(const QString& scheme, const QStringList& configDirs,
                                  const QStringList& applicationDirs);

protected:
    bool handOn(const QUrl& url) override;

private:
    Launcher _launcher;
};
