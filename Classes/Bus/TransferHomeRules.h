#pragma once

#include <QString>

#include "Classes/Data/Model/TransferPoi.h"

// The home screen's rules for its two end-point labels and the confirm button.
namespace TransferHomeRules {

// The placeholders of an unset start and end: "输入起点" and "输入终点".
QString startPlaceholder();
QString endPlaceholder();
// The colour of an end-point label: blue for the rider's own position ("我的位置"), grey for a
// placeholder, black otherwise.
QString colorHexForLabelText(const QString& text);
// What "确定" says for the two label texts: "起点不能为空", "终点不能为空", or nothing when the
// journey can be searched.
QString confirmProblem(const QString& startText, const QString& endText);
// Whether the position check asks the application for a position: one of the points is the
// rider's own position.
bool needsOwnPosition(const TransferPoi* start, const TransferPoi* end);

}  // namespace TransferHomeRules
