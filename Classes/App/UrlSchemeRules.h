#pragma once

#include <QString>
#include <optional>

// How the app reads a URL another app opens it with.
namespace UrlSchemeRules {

struct Answer {
    bool handled = false;            // the app's own scheme: answered YES
    std::optional<QString> caller;   // the calling app's scheme, when the URL names one
};

// "kavri://" followed by "&"-separated parts; the first part whose key is exactly "wakeupid"
// and that has a value names the caller. A value that is not a plain scheme token is ignored,
// since a screen later opens "<caller>://".
Answer readOpenURL(const QString& url);

// [A-Za-z][A-Za-z0-9+.-]{0,63}; the empty text is let through as "no caller".
bool isCallerToken(const QString& value);

}  // namespace UrlSchemeRules
