/*
 * Builds the About page's texts from the city's data sources and the settings' contact values.
 */
#include "Classes/Services/AboutRules.h"

#include "Classes/Data/Model/BusSupport.h"
#include "Platform/Core/Config.h"

namespace AboutRules {

QString dataSourceText(const QList<BusSupport>& supports)
{
    QStringList sources;
    for (const BusSupport& support : supports)
        sources.append(support.data_source);
    // Example: sources "A" and "B" give "数据来源:A|B"; an empty list gives the prefix alone.
    return QStringLiteral("数据来源:%1").arg(sources.join(QLatin1Char('|')));
}

QStringList contactLines()
{
    const Config config = Config::shared();
    // Nine lines; the About page indents the last three and puts the first of them beside "技术支持：",
    // so their order and count matter.
    return {
        config.value(Config::kContactRegionGroup),
        config.value(Config::kContactServiceGroup),
        QStringLiteral("微博：%1").arg(config.value(Config::kContactMicroblog)),
        config.value(Config::kContactAccount),
        QStringLiteral("邮箱：%1").arg(config.value(Config::kContactMail)),
        QStringLiteral("技术支持："),
        config.value(Config::kContactCompany1),
        config.value(Config::kContactCompany2),
        config.value(Config::kContactRights),
    };
}

}  // namespace AboutRules
