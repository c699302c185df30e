/*
 * Each screen that can share text is opened until its share sheet shows, mail sharing is tapped,
 * and the body of the mailto URL caught by the fake URL opener must end with a fixed phrase
 * followed by the expected web site. The check runs twice: once with the simulator's configuration
 * given a test site, once with the site key removed, where the app's own site is expected. The
 * fixture swaps in the fake opener and fake map searches for each test's lifetime.
 */
#include <QSettings>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <functional>

#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/StationDetailViewController.h"
#include "Classes/Services/MoreView2Controller.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/testing/FakeUrlOpener.h"
#include "Platform/Map/testing/FakeMapSearches.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "tests/Bus/BusFixture.h"
#include "tools/citysim/JourneyPlanner.h"

namespace {

// Every screen that shares a text, shared by mail as the rider does it: what reaches the mail
// program must close with the maker's web site.
class ShareTextTest : public BusFixture {
protected:
    void TearDown() override
    {
        // Closes every alert still shown, choosing its first button without animation, before the
        // base fixture tears down.
        for (AlertView* alert : AlertView::visibleAlertViews())
            alert->dismissWithClickedButtonIndex(0, false);
        BusFixture::TearDown();
    }

    // The simulator's configuration as a file that names no web site.
    Config configWithoutWebSite() const
    {
        // The file exists only until dir is destroyed when this method returns, so the
        // configuration is read from it before then.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kavri.ini"));
        sim->appConfig().writeTo(path);
        {
            // The QSettings lives in its own block so the removal is written to the file when it
            // is destroyed, before Config::fromFile reads it.
            QSettings file(path, QSettings::IniFormat);
            file.remove(QStringLiteral("app/web_site"));
        }
        const Config config = Config::fromFile(path);
        // If the removal failed, the "unset" round would quietly test the configured site instead.
        EXPECT_FALSE(config.has(Config::kWebSite));
        return config;
    }

    template <class Screen>
    Screen* push(Screen* screen)
    {
        nav->pushViewController(screen, false);
        ui->pump(20);
        return screen;
    }
    // Waits up to 5000 ms for the screen's network load, taps the custom view of the first right
    // bar item to open the tool menu, then taps its share entry; the && chain stops and answers
    // false at the first step that fails.
    bool openedFromTheToolMenu(BaseToolViewController* screen)
    {
        if (!ui->pumpUntil([&] { return screen->isNetworkFinished(); }, 5000))
            return false;
        const QList<BarButtonItem*> items = screen->navigationItem()->rightBarButtonItems();
        return !items.isEmpty() && ui->tap(items.first()->customView())
            && ui->tap(ui->findByText(QStringLiteral("分享")));
    }

    // The body of the mail the share sheet hands on, or "<none>".
    QString mailedText()
    {
        if (!ui->tap(ui->findByText(QStringLiteral("邮件分享"))) || opener.opened.isEmpty())
            return QStringLiteral("<none>");
        const QUrl mail = opener.opened.last();
        return mail.scheme() == QLatin1String("mailto")
            ? QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
            : QStringLiteral("<none>");
    }

    FakeUrlOpener opener;
    // Routes URL opening to the fake opener; declared after it, so it is built after it and
    // destroyed before it.
    ScopedService<UrlOpener> useOpener{opener};
    FakeMapSearchesInstall maps;
};

TEST_F(ShareTextTest, EveryShareTextClosesWithTheConfiguredWebSiteOrTheAppsOwn)
{
    const citysim::LineDirection& l = line(0);
    const int stop = sim->city().stops[l.stops[2]].id;
    const auto station = [&](int group) {
        TransferPoi poi;
        poi.setType(TransferPoi::BusStation);
        poi.name = sim->city().groups[group].name;
        return poi;
    };
    const struct {
        const char* name;
        std::function<bool()> openTheSheet;
    } screens[] = {
        {"line at a station",
         [&] { return openedFromTheToolMenu(push(Bus2StationViewController::initWithLid(l.staticId, stop, l.name))); }},
        {"station detail",
         [&] { return openedFromTheToolMenu(push(StationDetailViewController::initWithStationId(stop))); }},
        {"plan detail",
         [&] {
             const int from = sim->city().stops[l.stops[0]].group;
             const int to = sim->city().stops[l.stops[4]].group;
             auto* list = push(Sta2StaSearchResultViewController::initWithTransferPoiStart(station(from), station(to)));
             // The first row is tapped only once the search reply is in; the screen that tap
             // pushes must be a plan detail.
             if (!ui->pumpUntil([&] { return list->sta2sta().has_value(); }, 5000))
                 return false;
             ui->pump(50);
             ui->tap(list->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
             auto* plan = dynamic_cast<Sta2StaDetailViewController_New*>(nav->topViewController());
             return plan && openedFromTheToolMenu(plan);
         }},
        {"the menu's share entry",
         [&] {
             auto* menu = push(new MoreView2Controller());
             // Here the sheet opens straight from the row at index 2 of section 0, not through a
             // tool menu.
             TableViewCell* cell = menu->tableView()->cellForRowAtIndexPath(IndexPath{0, 2});
             return cell && ui->tap(cell);
         }},
    };
    const struct {
        const char* name;
        Config config;
        QString site;
    } configs[] = {
        {"configured", sim->appConfig(), QStringLiteral("https://share.test/rongzhou?from=app")},
        {"unset", configWithoutWebSite(), QStringLiteral("https://rongzhou-bus.example/")},
    };
    for (const auto& c : configs) {
        Config config = c.config;
        // Only a configuration that keeps the key gets the test site written in.
        if (config.has(Config::kWebSite))
            config.set(Config::kWebSite, c.site);
        // Set before any screen of the round is pushed.
        Config::setShared(config);
        for (const auto& s : screens) {
            SCOPED_TRACE(std::string(c.name) + ", " + s.name);
            // Each screen starts from the root, so nothing pushed for the previous screen stays on
            // the stack.
            nav->popToRootViewControllerAnimated(false);
            ui->pump(20);
            ASSERT_TRUE(s.openTheSheet());
            const QString text = mailedText();
            EXPECT_TRUE(text.endsWith(QStringLiteral("更多信息尽在:") + c.site)) << text.toStdString();
        }
    }
}

}  // namespace
