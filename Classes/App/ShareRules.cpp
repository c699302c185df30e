/*
 * Makes the share-sheet texts, and turns a screen's share text into an error-report text by
 * looking for its keywords.
 */
#include "Classes/App/ShareRules.h"

#include <QRegularExpression>
#include <QStringList>

#include "Classes/Widget/MessageUtils.h"

namespace ShareRules {

QString moreInfo(const QString& webSite)
{
    return QStringLiteral("更多信息尽在:") + webSite;
}

QString defaultShareMessage(const QString& displayName, const QString& webSite)
{
    return QStringLiteral("%1,%2").arg(MessageUtils::defaultMessage(displayName), moreInfo(webSite));
}

QString errorReportText(const QString& shareText)
{
    static const QRegularExpression brackets(QStringLiteral("[【】]"));
    // Example: a text "从【A】到【B】" splits into "从", "A", "到", "B" and an empty last piece, so the
    // bracketed names sit at odd indices.
    const QStringList parts = shareText.split(brackets);
    const auto part = [](const QStringList& list, int index) { return list.value(index); };
    // The keywords are checked in this order, so a text containing several takes the first branch
    // that matches.
    if (shareText.contains(QStringLiteral("直达")))
        return shareText.left(shareText.indexOf(QStringLiteral("直达")));
    if (shareText.contains(QStringLiteral("转乘")))
        return QStringLiteral("从【%1】到【%2】,换乘站【%3】").arg(part(parts, 1), part(parts, 3), part(parts, 7));
    if (shareText.contains(QStringLiteral("经过")))
        return QStringLiteral("站点名:【%1】").arg(part(parts, 1));
    if (shareText.contains(QStringLiteral("最近的公交车"))) {
        const QString line = part(parts, 1);
        QStringList words = line.split(QStringLiteral("路"));
        // When the line piece has no "路", it is split at "从" instead.
        if (words.size() == 1)
            words = line.split(QStringLiteral("从"));
        return QStringLiteral("线路名:【%1】；方向:%2；所在站点为【%3】").arg(part(words, 0), part(words, 1), part(parts, 3));
    }
    return shareText;
}

}  // namespace ShareRules
