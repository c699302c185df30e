/*
 * Table-driven checks of ShareRules. errorReportText reduces each kind of share text (direct,
 * transfer, station, line at a station) to its short report. defaultShareMessage carries the tag
 * and ends with the site.
 */
#include <gtest/gtest.h>

#include "Classes/App/ShareRules.h"

TEST(ShareRules, ErrorReportTextFromTheShareText)
{
    struct Case {
        const char* name;
        QString share;
        QString report;
    };
    // Texts missing their parts keep the report's frame with empty brackets, and unrecognised or
    // empty text comes back unchanged.
    const Case cases[] = {
        {"direct journey", QStringLiteral("从【东门】到【西湖】乘1路直达，约20分钟"), QStringLiteral("从【东门】到【西湖】乘1路")},
        {"transfer journey", QStringLiteral("转乘方案:从【东门】到【西湖】,乘【1路】到【南站】换【2路】到【北站】"),
         QStringLiteral("从【东门】到【西湖】,换乘站【南站】")},
        {"transfer without its parts", QStringLiteral("转乘【东门】"), QStringLiteral("从【东门】到【】,换乘站【】")},
        {"station", QStringLiteral("【东门】经过的线路有1路"), QStringLiteral("站点名:【东门】")},
        {"station without its name", QStringLiteral("经过的线路有1路"), QStringLiteral("站点名:【】")},
        {"station with its name first", QStringLiteral("站点【东门】经过1路"), QStringLiteral("站点名:【东门】")},
        {"line at a station", QStringLiteral("离【1路开往西湖】最近的公交车在【东门】"),
         QStringLiteral("线路名:【1】；方向:开往西湖；所在站点为【东门】")},
        {"line name without 路", QStringLiteral("离【K1从北站】最近的公交车"), QStringLiteral("线路名:【K1】；方向:北站；所在站点为【】")},
        {"anything else", QStringLiteral("分享一下"), QStringLiteral("分享一下")},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShareRules::errorReportText(c.share), c.report) << c.name;
}

TEST(ShareRules, DefaultShareTextEndsWithTheWebSite)
{
    const QString text = ShareRules::defaultShareMessage(QStringLiteral("嵘洲公交"), QStringLiteral("http://example.test/"));
    EXPECT_TRUE(text.contains(QStringLiteral("#嵘洲公交#")));
    // The site argument follows the fixed closing words at the very end.
    EXPECT_TRUE(text.endsWith(QStringLiteral("）,更多信息尽在:http://example.test/")));
}
