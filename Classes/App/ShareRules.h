#pragma once

#include <QString>

// The texts of the share sheet and of the error report made from a share text.
namespace ShareRules {

// "更多信息尽在:<web site>", the close of every share text.
QString moreInfo(const QString& webSite);

// "<recommendation>,更多信息尽在:<web site>": the recommendation names the app by `displayName`.
QString defaultShareMessage(const QString& displayName, const QString& webSite);

// The error report's text from a screen's share text, cut into pieces at every "【" and "】"
// (numbered from 0): a journey with "直达" up to it; a transfer journey "从【1】到【3】,换乘站【7】";
// a station "站点名:【1】"; a line at a station "线路名:【..】；方向:..；所在站点为【3】" (piece 1
// split at "路", else at "从"); any other text unchanged. A piece the text lacks reads as empty.
QString errorReportText(const QString& shareText);

}  // namespace ShareRules
