#include "Classes/App/UrlSchemeRules.h"

#include <QRegularExpression>
#include <QStringList>

namespace UrlSchemeRules {

bool isCallerToken(const QString& value)
{
    // The anchors make the whole value match, so a caller is at most 64 characters.
    static const QRegularExpression token(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]{0,63}$"));
    return value.isEmpty() || token.match(value).hasMatch();
}

Answer readOpenURL(const QString& url)
{
    static const QString scheme = QStringLiteral("kavri://");
    Answer answer;
    if (!url.startsWith(scheme))
        return answer;
    answer.handled = true;
    const QStringList parts = url.mid(scheme.size()).split(QLatin1Char('&'));
    for (const QString& part : parts) {
        // A value holding "=" is cut there: "wakeupid=x=y" yields "x".
        const QStringList pieces = part.split(QLatin1Char('='));
        if (pieces.size() >= 2 && pieces.first() == QLatin1String("wakeupid")) {
            if (isCallerToken(pieces.at(1)))
                answer.caller = pieces.at(1);
            break;  // the first "wakeupid" answers, whatever its value
        }
    }
    return answer;
}

}  // namespace UrlSchemeRules
