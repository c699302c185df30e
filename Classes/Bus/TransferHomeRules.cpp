/*
 * Holds the home screen's text rules for the start and end labels as free functions. The
 * placeholders come from localized resources. The label colour is chosen by comparing the label's
 * text with those strings. `needsOwnPosition` checks the types of the two points, and either point
 * may be null.
 */
#include "Classes/Bus/TransferHomeRules.h"

#include "Platform/Core/AppResources.h"

namespace TransferHomeRules {

QString startPlaceholder()
{
    return AppResources::localizedString(QStringLiteral("input_fromStation"));
}

QString endPlaceholder()
{
    return AppResources::localizedString(QStringLiteral("input_toStation"));
}

QString colorHexForLabelText(const QString& text)
{
    // The own-position text is checked before the placeholders, so if the two ever match, blue
    // wins.
    if (text == AppResources::localizedString(QStringLiteral("myloc")))
        return QStringLiteral("#227dde");
    if (text == startPlaceholder() || text == endPlaceholder())
        return QStringLiteral("#999999");
    return QStringLiteral("#000000");
}

QString confirmProblem(const QString& startText, const QString& endText)
{
    // Compares the labels with fixed Chinese texts, not with the localized placeholders; the start
    // problem is reported before the end problem.
    if (startText == QStringLiteral("输入起点"))
        return QStringLiteral("起点不能为空");
    if (endText == QStringLiteral("输入终点"))
        return QStringLiteral("终点不能为空");
    return QString();
}

bool needsOwnPosition(const TransferPoi* start, const TransferPoi* end)
{
    // A null point counts as not being the rider's position.
    return (start && start->type() == TransferPoi::MyPosition) || (end && end->type() == TransferPoi::MyPosition);
}

}  // namespace TransferHomeRules
