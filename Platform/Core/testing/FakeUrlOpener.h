#pragma once

#include <QList>

#include "Platform/Core/UrlOpener.h"

// Records the URLs the app hands on; it refuses the same ones the desktop opener refuses.
class FakeUrlOpener : public UrlOpener {
public:
    QList<QUrl> opened;

protected:
    bool handOn(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
};
