/*
 * Keeps one process-wide opener behind shared(), made lazily as the desktop opener unless a test
 * puts another in, and passes every URL through openableUrl before a subclass's handOn sees it.
 * The scheme is split off as text, and tel is handled apart from the schemes QUrl parses.
 */
#include "Platform/Core/UrlOpener.h"

#include <algorithm>

#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/SystemUrlOpener.h"

namespace {

ServiceSlot<UrlOpener>& slot()
{
    // Function-local static, so the first shared() call builds the slot; its factory makes a
    // SystemUrlOpener.
    static ServiceSlot<UrlOpener> s([]() -> std::unique_ptr<UrlOpener> { return std::make_unique<SystemUrlOpener>(); });
    return s;
}

bool isPhoneNumber(const QString& number)
{
    // Empty or over 32 characters is refused; "+1-800*2#" passes, while "12 34" fails on the
    // space.
    if (number.isEmpty() || number.size() > 32)
        return false;
    return std::all_of(number.cbegin(), number.cend(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-')
            || c == QLatin1Char('*') || c == QLatin1Char('#');
    });
}

}  // namespace

UrlOpener& UrlOpener::shared()
{
    return slot().get();
}

void UrlOpener::setShared(UrlOpener* replacement)
{
    slot().replace(replacement);
}

QUrl UrlOpener::openableUrl(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // No colon, or a colon at index 0 as in ":x", leaves no scheme.
    if (colon <= 0)
        return QUrl();
    const QString scheme = text.left(colon).toLower();
    if (scheme == QLatin1String("tel")) {
        QString number = text.mid(colon + 1);
        if (number.startsWith(QLatin1String("//")))
            number.remove(0, 2);
        if (!isPhoneNumber(number))
            return QUrl();
        // Built from parts so the number is a path and is never parsed as a host.
        QUrl url;
        url.setScheme(QStringLiteral("tel"));
        url.setPath(number);
        return url;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return QUrl();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? QUrl() : url;
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() && !url.hasQuery() ? QUrl() : url;
    return QUrl();
}

bool UrlOpener::openURL(const QString& text)
{
    const QUrl url = openableUrl(text);
    return url.isValid() && handOn(url);
}
