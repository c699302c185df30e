#pragma once

#include <functional>

#include "Platform/Core/UrlOpener.h"

// Opens URLs with the desktop's handlers (QDesktopServices). The launcher can be replaced so
// that the refusal rules are tested without starting a browser.
class SystemUrlOpener : public UrlOpener {
public:
    using Launcher = std::function<bool(const QUrl&)>;

    SystemUrlOpener();
    explicit SystemUrlOpener(Launcher launcher);

protected:
    bool handOn(const QUrl& url) override;

private:
    Launcher _launcher;
};
