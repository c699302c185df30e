#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct BusSupport;

namespace AboutRules {

// "数据来源:" and the data sources joined by "|" ("数据来源:" alone without any).
QString dataSourceText(const QList<BusSupport>& supports);

// The contact lines of the About page, from the settings, in page order: the regional group,
// the service group, "微博：<page>", the messaging account, "邮箱：<address>", "技术支持：", then
// (drawn at x 85) the first company on the same line, the second company and the rights notice.
QStringList contactLines();

}  // namespace AboutRules
