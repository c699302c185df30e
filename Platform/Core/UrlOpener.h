#pragma once

#include <QString>
#include <QUrl>

// Hands a URL to another program: web pages, phone calls, mail. Only http, https, tel and
// mailto ever leave the app; anything else (file:, a script scheme, another app's scheme) is
// refused, because these URLs often come from a server. URLs are taken as text: QUrl would
// read "tel://13800138000" as a host and turn it into an IP address.
class UrlOpener {
public:
    static UrlOpener& shared();
    static void setShared(UrlOpener* replacement);  // nullptr: the desktop's opener again

    // The URL as it is handed on, or an invalid QUrl when it is refused. "tel://N" and
    // "tel:N" become "tel:N" with N made only of digits and "+-*#"; http and https need a
    // host; mailto needs an address or a query.
    static QUrl openableUrl(const QString& text);

    virtual ~UrlOpener() = default;

    bool canOpenURL(const QString& text) const { return openableUrl(text).isValid(); }
    // Whether a program on this machine takes URLs of the scheme ("mailto": is there a mail
    // program to hand a mail to).
    virtual bool hasHandlerForScheme(const QString& scheme) const = 0;
    // Answers whether the URL was handed on.
    bool openURL(const QString& text);

protected:
    // Only ever called with a URL that openableUrl accepted.
    virtual bool handOn(const QUrl& url) = 0;
};
