/*
 * Holds the menu data of both More menus: the fixed side-menu entries, the highlight rule that
 * uses them, the pushed menu's icons, and a reader for property-list resources of texts.
 */
#include "Classes/Services/MoreMenus.h"

#include <QFile>
#include <QXmlStreamReader>

#include "Platform/Core/AppResources.h"

namespace MoreMenus {

const QList<Entry>& sideEntries()
{
    // Built once on first use and shared afterwards; its order is the row order that the side
    // menu's row switch follows.
    static const QList<Entry> entries{
        {QStringLiteral("公交查询"), QStringLiteral("bus_search_icon.png"), false},
        {QStringLiteral("城市选择"), QStringLiteral("bus_search_icon.png"), false},
        {QStringLiteral("消息盒子"), QStringLiteral("message_icon.png"), false},
        {QStringLiteral("收  藏  夹"), QStringLiteral("collection_icon.png"), false},
        {QStringLiteral("意见反馈"), QStringLiteral("feedback_icon.png"), false},
        {QStringLiteral("告诉好友"), QStringLiteral("tell_friend_icon.png"), true},
        {QStringLiteral("版本更新"), QStringLiteral("version_update_icon.png"), true},
        {QStringLiteral("系统设置"), QStringLiteral("setting_icon.png"), false},
        {QStringLiteral("关于我们"), QStringLiteral("about_us_icon.png"), false},
        {QStringLiteral("使用帮助"), QStringLiteral("protocol_icon.png"), true},
    };
    return entries;
}

unsigned navIndexAfterChoosing(unsigned current, int row)
{
    // Out-of-range rows and entries that keep the highlight leave it unchanged: with current 3,
    // row 5 (share) gives 3 and row 7 gives 7.
    if (row < 0 || row >= sideEntries().size() || sideEntries().at(row).keepsHighlight)
        return current;
    return static_cast<unsigned>(row);
}

QList<QString> menuIcons()
{
    return {QStringLiteral("message_icon"), QStringLiteral("icon_more_feedback"), QStringLiteral("icon_more_tell"),
            QStringLiteral("icon_more_about"), QStringLiteral("icon_more_agreement")};
}

QList<QString> moreTitles()
{
    return stringListResource(QStringLiteral("MoreTitles"));
}

QStringList stringListResource(const QString& name)
{
    QFile file(AppResources::pathForResource(name, QStringLiteral("plist")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // <plist><array><string>…</string>…</array></plist>
    QStringList titles;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        // Every string element counts wherever it lies, so a nested array would add its texts too.
        if (xml.isStartElement() && xml.name() == QLatin1String("string"))
            titles.append(xml.readElementText());
    }
    // A parse error discards the texts read so far.
    if (xml.hasError())
        return {};
    return titles;
}

}  // namespace MoreMenus
