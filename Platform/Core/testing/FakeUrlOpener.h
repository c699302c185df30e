#pragma once

#include <QList>
#include <QStringList>

#include "Platform/Core/UrlOpener.h"

// Records the URLs the app hands on; it refuses the same ones the desktop opener refuses.
class FakeUrlOpener : public UrlOpener {
public:
    QList<QUrl> opened;
    // The schemes some program of the machine takes (a mail program by default).
    QStringList handledSchemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")};

    bool hasHandlerForScheme(const QString& scheme) const override { return handledSchemes.contains(scheme); }

protected:
    bool handOn(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
};
