/*
 * Tests the About and usage agreement screens and the rule that builds the About screen's
 * data-source line. AboutRules::dataSourceText is checked on its own over lists of BusSupport. The
 * screen tests run in ServiceScreen, which adds contact lines to the shared Config after the base
 * fixture's setup, so the About screen finds them when it is laid out. The mail test steers the
 * fixture's fake URL opener: while it handles mailto a link is opened, and once that scheme is
 * removed the screen shows an alert instead. The agreement test saves a test-log record and calls
 * setUpData again so the screen builds its table.
 */
#include <gtest/gtest.h>

#include "Classes/Data/DB/_TestOffStationNotifyDBManager.h"
#include "Classes/Data/Model/BusSupport.h"
#include "Classes/Services/AboutRules.h"
#include "Classes/Services/AboutUsViewController.h"
#include "Classes/Services/UsageAgreementViewController.h"
#include "Classes/Services/_TestOffCell.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/testing/FakeUrlOpener.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Services/ServiceScreenFixture.h"

namespace {

// Only data_source is set, so the cases below differ in nothing but the text that gets joined.
BusSupport source(const char* text)
{
    BusSupport s;
    s.data_source = QString::fromUtf8(text);
    return s;
}

// The label comes first, then the sources joined with '|' in list order. An empty list gives the
// bare label, and an empty source keeps its place, so an empty source followed by X gives the
// label, nothing, then '|X'.
TEST(AboutRulesTest, DataSourcesAreJoinedAfterTheirLabel)
{
    const struct {
        QList<BusSupport> sources;
        const char* text;
    } cases[] = {
        {{}, "数据来源:"},
        {{source("a")}, "数据来源:a"},
        {{source("a"), source("b")}, "数据来源:a|b"},
        {{source(""), source("嵘洲公交集团")}, "数据来源:|嵘洲公交集团"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AboutRules::dataSourceText(c.sources), QString::fromUtf8(c.text));
}

// The values are set on a Config taken from Config::shared() and installed once with setShared, so
// a screen built afterwards sees all eight contact keys together.
void setContacts()
{
    Config config = Config::shared();
    config.set(Config::kContactRegionGroup, QStringLiteral("嵘洲乘客群：20391847"));
    config.set(Config::kContactServiceGroup, QStringLiteral("客服群：20391848"));
    config.set(Config::kContactMicroblog, QStringLiteral("http://127.0.0.1/rongzhoubus"));
    config.set(Config::kContactAccount, QStringLiteral("公众号：嵘洲公交出行"));
    config.set(Config::kContactMail, QStringLiteral("service@rongzhou-bus.example"));
    config.set(Config::kContactCompany1, QStringLiteral("嵘洲市公共交通集团"));
    config.set(Config::kContactCompany2, QStringLiteral("嵘洲信息技术有限公司"));
    config.set(Config::kContactRights, QStringLiteral("©2014 嵘洲公交 版权所有"));
    Config::setShared(config);
}

struct ServiceScreen : ServiceScreenFixture {
    // The base setup runs first, so the contact lines are written into the Config it leaves in
    // place, before any test builds a screen.
    void SetUp() override
    {
        ServiceScreenFixture::SetUp();
        setContacts();
    }
};

TEST_F(ServiceScreen, AboutShowsTheContactLinesAndMailFallsBackToTheAlert)
{
    auto* about = new AboutUsViewController();
    nav->pushViewController(about, false);
    // Pumping lets the pushed screen lay out, so its labels exist before findByText searches for
    // them.
    ui->pump(20);
    EXPECT_NE(ui->findByText(QStringLiteral("数据来源:")), nullptr);
    // The mail line is the configured mail value after a fixed label, which shows that the Config
    // written by setContacts reached this screen.
    EXPECT_NE(ui->findByText(QStringLiteral("邮箱：service@rongzhou-bus.example")), nullptr);
    EXPECT_NE(ui->findByText(QStringLiteral("嵘洲市公共交通集团")), nullptr);

    // While the fake opener handles mailto, the picker opens exactly one mailto link that starts
    // with the recipient, and no alert is shown.
    about->showMailPickerWithRecipients({QStringLiteral("service@rongzhou-bus.example")});
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened.first().toString().startsWith(QLatin1String("mailto:service@rongzhou-bus.example")));
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());

    // With mailto no longer handled, the second call shows exactly one alert (the
    // device-has-no-mail message), and the opened count stays at 1.
    opener.handledSchemes.removeAll(QStringLiteral("mailto"));
    about->showMailPickerWithRecipients({QStringLiteral("service@rongzhou-bus.example")});
    ASSERT_EQ(AlertView::visibleAlertViews().size(), 1);
    EXPECT_EQ(AlertView::visibleAlertViews().first()->message(), QStringLiteral("设备不支持邮件功能"));
    EXPECT_EQ(opener.opened.size(), 1);
}

TEST_F(ServiceScreen, TheAgreementShowsTheLawAndItsTableListsTheTestLog)
{
    auto* agreement = new UsageAgreementViewController();
    nav->pushViewController(agreement, false);
    ui->pump(20);
    // With no saved test-log records, the agreement shows only its text view, filled from lawText,
    // and has no table.
    ASSERT_NE(agreement->textView(), nullptr);
    EXPECT_TRUE(agreement->textView()->text().startsWith(QStringLiteral("嵘洲公交使用协议")));
    EXPECT_EQ(agreement->textView()->text(), UsageAgreementViewController::lawText());
    EXPECT_EQ(agreement->tableView(), nullptr);

    // After one record with isCorrect false is saved and setUpData runs again, the screen has a
    // table with one row. That row shows the verdict text for an incorrect record, and
    // verdictText(true) gives the other verdict.
    _OffStationTestModel r;
    r.lineName = QStringLiteral("12路");
    r.isCorrect = false;
    ASSERT_TRUE(_TestOffStationNotifyDBManager().save(r));
    agreement->setUpData();
    ui->pump(20);
    ASSERT_NE(agreement->tableView(), nullptr);
    EXPECT_EQ(agreement->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_NE(ui->findByText(QStringLiteral("坑爹")), nullptr);
    EXPECT_EQ(_TestOffCell::verdictText(true), QStringLiteral("准确"));
}

using GalleryAboutAndAgreement = ServiceScreen;
// Saves screenshots of both screens and of the agreement's table holding three saved records; only
// the screenshots are produced, nothing is asserted.
TEST_F(GalleryAboutAndAgreement, Pictures)
{
    show(new AboutUsViewController());
    ui->saveScreenshot(QStringLiteral("about_us"));
    show(new UsageAgreementViewController());
    ui->saveScreenshot(QStringLiteral("usage_agreement"));

    auto* log = new UsageAgreementViewController();
    nav->pushViewController(log, false);
    const char* names[] = {"江滨路", "嵘洲火车站", "人民广场"};
    // Every field is derived from i, so the rows differ. For i = 0, 1, 2 the line names are 5路,
    // 12路 and 19路, the distances are 40, 135 and 230, and only i = 1 is marked incorrect.
    for (int i = 0; i < 3; ++i) {
        _OffStationTestModel r;
        r.lineId = i + 1;
        r.lineName = QStringLiteral("%1路").arg(i * 7 + 5);
        r.cityCode = QStringLiteral("rongzhou");
        r.cityName = QStringLiteral("嵘洲");
        r.offStationId = 100 + i;
        r.offStationName = QString::fromUtf8(names[i]);
        r.offStationPos = QStringLiteral("站点 120.%1,30.2%1").arg(1520 + i * 31);
        r.locatePos = QStringLiteral("定位 120.%1,30.2%1").arg(1518 + i * 29);
        r.posDis = QStringLiteral("相距 %1 米").arg(40 + i * 95);
        r.isCorrect = i != 1;
        _TestOffStationNotifyDBManager().save(r);
    }
    // setUpData runs after all three records are saved, so the table reads all of them, and the
    // pump lets it lay out before the screenshot.
    log->setUpData();
    ui->pump(30);
    ui->saveScreenshot(QStringLiteral("off_station_test_log"));
}

}  // namespace
