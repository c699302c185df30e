#include <algorithm>
#include <functional>

#include "Classes/App/CityChooseViewController.h"
#include "Classes/App/PortraitNavgationViewController.h"
#include "Classes/App/ScreenMakers.h"
#include "Classes/Bus/Bus2StationSettingDetailViewController.h"
#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/FavouritePages.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Bus/StationDetailViewController.h"
#include "Classes/Bus/StationSearchInputViewController.h"
#include "Classes/Bus/TransferSearchInputViewController.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Data/DB/FeedbackDBManager.h"
#include "Classes/Data/DB/Sta2StaCollectionDBManager.h"
#include "Classes/Data/DB/StationCollectionDBManager.h"
#include "Classes/Data/DB/TLNoticeDBManager.h"
#include "Classes/Services/AboutUsViewController.h"
#include "Classes/Services/AddCustomPoiViewController.h"
#include "Classes/Services/CollectionViewController.h"
#include "Classes/Services/FeedbackDetailViewController.h"
#include "Classes/Services/MoreView2Controller.h"
#include "Classes/Services/MoreViewController.h"
#include "Classes/Services/NoticeDetailViewController.h"
#include "Classes/Services/POIsearchViewController.h"
#include "Classes/Services/UsageAgreementViewController.h"
#include "Platform/Map/MapView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableView.h"
#include "tests/Bus/BusFixture.h"

namespace {

// Enough rows that every list scrolls.
constexpr int kRows = 40;

class ScreenWalkTest : public BusFixture {
public:
    const citysim::City& city() const { return sim->city(); }
    const citysim::LineDirection& lineAt(int index) const { return line(index); }
    // The longest line of the city: its station list scrolls.
    const citysim::LineDirection& longestLine() const
    {
        const auto& lines = sim->city().lines;
        return *std::max_element(lines.begin(), lines.end(),
                                 [](const auto& a, const auto& b) { return a.stops.size() < b.stops.size(); });
    }
    static std::string rect(const QRectF& r)
    {
        return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    }
    // The character most station names or their spellings hold: typed, it lists the most stations.
    QString commonestCharacter() const
    {
        QHash<QChar, int> names;
        for (const auto& group : city().groups) {
            const QString spelt = group.name + group.pinyin.toLower();
            for (const QChar c : QSet<QChar>(spelt.begin(), spelt.end()))
                ++names[c];
        }
        QChar commonest;
        for (auto it = names.begin(); it != names.end(); ++it)
            if (!commonest.unicode() || it.value() > names[commonest])
                commonest = it.key();
        return QString(commonest);
    }
    // Types into the focused field of a screen that opened with its keyboard up.
    void typeIntoSearch(const QString& text)
    {
        ui->pump(50);
        ui->typeText(text);
        ui->pump(50);
    }
    QString stationName(int stop) const { return city().groups[city().stops[stop].group].name; }

    ViewController* push(ViewController* screen)
    {
        nav->pushViewController(screen, false);
        return screen;
    }
    // The share sheet shows its screen in a stack that keeps to portrait.
    ViewController* presentInPortrait(ViewController* screen)
    {
        nav->topViewController()->presentViewController(
            PortraitNavgationViewController::initWithRootViewController(screen), false);
        return screen;
    }
    // The plan a tap on the first journey of the list opens, once its reply is in.
    ViewController* openPlan(TableView* journeys)
    {
        auto* plan = dynamic_cast<Sta2StaDetailViewController_New*>(tapFirstRow(journeys));
        if (plan)
            ui->pumpUntil([&] { return plan->transferType() != 0; }, 5000);
        return plan;
    }
    ViewController* present(ViewController* screen)
    {
        nav->topViewController()->presentViewController(NavigationController::initWithRootViewController(screen),
                                                        false);
        return screen;
    }

    // Rolls the wheel over the list's rows that the rider can reach (a list may show a map above
    // its first row, a keyboard may cover its last) until it moves no more.
    void scrollToEnd(TableView* list)
    {
        for (int i = 0; i < 100; ++i) {
            const QPointF before = list->contentOffset();
            View* over = list;
            const QRectF seen = UIDriver::frameInWindow(list).intersected(window->bounds());
            for (TableViewCell* cell : list->visibleCells())
                if (seen.contains(UIDriver::frameInWindow(cell).center()) && ui->isHittable(cell))
                    over = cell;
            ui->wheel(over, QPointF(0, -360));
            ui->pump(5);
            if (list->contentOffset() == before)
                break;
        }
    }

    static bool isInside(const View* view, const View* ancestor)
    {
        return view == ancestor || view->isDescendantOfView(const_cast<View*>(ancestor));
    }

    // Whether something on the way from the view up to the screen scrolls (its place then moves).
    static bool scrolls(const View* view, const View* screen)
    {
        for (const View* v = view->superview(); v && v != screen; v = v->superview())
            if (dynamic_cast<const ScrollView*>(v))
                return true;
        return false;
    }

    // A list as wide as the screen is meant to fill it: it reaches the bottom of what is shown,
    // unless a view of the screen's own (a bar of buttons, an input) takes the band below it.
    // Short, it leaves a blank band there with its last visible row cut off above it.
    void expectFillsDown(TableView* table, View* root, const QRectF& area)
    {
        const QRectF list = UIDriver::frameInWindow(table);
        if (list.width() < area.width() - 0.5)
            return;  // a card inside margins
        const QRectF band(list.left(), list.bottom(), list.width(), area.bottom() - list.bottom());
        if (band.height() <= 0.5)
            return;
        const QList<View*> below = ui->findAll<View>([&](View* v) {
            return isInside(v, root) && !isInside(table, v) && !isInside(v, table)
                && UIDriver::frameInWindow(v).adjusted(-0.5, -0.5, 0.5, 0.5).contains(band);
        });
        EXPECT_FALSE(below.isEmpty()) << "list at " << rect(list) << " ends " << band.height()
                                      << " points above the bottom of " << rect(area);
    }

    // Every list of the screen scrolled to its end shows its last row and footer whole and, as
    // wide as the screen, reaches its bottom; every fixed button lies in the screen's part of the
    // window. Answers the most rows a list has.
    int expectEverythingReachable(ViewController* screen)
    {
        View* root = screen->view();
        const QRectF area = UIDriver::frameInWindow(root).intersected(window->bounds());
        auto within = [&](const View* v) {
            const QRectF f = UIDriver::frameInWindow(v);
            return area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(f);
        };
        // At rest, before a list moves what scrolls with it: the buttons, and a map placed from
        // the view's size (its pins are drawn from its centre).
        for (MapView* map : ui->findAll<MapView>([&](MapView* m) { return isInside(m, root) && !scrolls(m, root); }))
            EXPECT_TRUE(within(map)) << "map at " << rect(UIDriver::frameInWindow(map));
        for (Button* button : ui->findAll<Button>([&](Button* b) { return isInside(b, root) && !scrolls(b, root); }))
            EXPECT_TRUE(within(button)) << "button " << UIDriver::textOf(button).toStdString() << " at "
                                        << rect(UIDriver::frameInWindow(button));
        int most = 0;
        for (TableView* table : ui->findAll<TableView>([&](TableView* t) { return isInside(t, root); })) {
            // Lists filled by an answer from a worker may still grow: the end is where it stays.
            TableViewCell* cell = nullptr;
            int last = -1;
            for (int attempt = 0; attempt < 20 && !cell; ++attempt) {
                if (attempt > 0)
                    ui->pump(50);
                last = table->numberOfSections() - 1;
                while (last >= 0 && table->numberOfRowsInSection(last) == 0)
                    --last;
                if (last < 0)
                    break;
                const int rows = table->numberOfRowsInSection(last);
                scrollToEnd(table);
                if (rows == table->numberOfRowsInSection(last))
                    cell = table->cellForRowAtIndexPath(IndexPath::indexPathForRow(rows - 1, last));
            }
            if (last < 0)
                continue;
            most = std::max(most, table->numberOfRowsInSection(last));
            expectFillsDown(table, root, area);
            EXPECT_NE(cell, nullptr) << "last row not drawn: " << table->numberOfRowsInSection(last)
                                     << " rows, list at " << rect(UIDriver::frameInWindow(table)) << " showing "
                                     << rect(QRectF(table->contentOffset(), table->bounds().size())) << " of "
                                     << table->contentSize().height();
            if (!cell)
                continue;
            EXPECT_TRUE(within(cell)) << "last row at " << rect(UIDriver::frameInWindow(cell)) << " in " << rect(area)
                                      << ", list at " << rect(UIDriver::frameInWindow(table));
            // The search screens open with the keyboard up; the rider puts it away to reach the end.
            if (!Keyboard::instance()->isVisible()) {
                EXPECT_TRUE(ui->isHittable(cell)) << "last row at " << rect(UIDriver::frameInWindow(cell));
            }
            View* footer = table->tableFooterView();
            if (footer && UIDriver::isShown(footer) && !footer->bounds().isEmpty()) {
                EXPECT_TRUE(within(footer)) << "footer at " << rect(UIDriver::frameInWindow(footer)) << " in "
                                            << rect(area) << ", list at " << rect(UIDriver::frameInWindow(table));
            }
        }
        return most;
    }

    // The screen a tap on the top screen's button with this title pushes.
    ViewController* tapToOpen(const QString& title)
    {
        ViewController* below = nav->topViewController();
        ui->pump(50);
        ui->tap(ui->findByText(title));
        ui->pump(50);
        return nav->topViewController() == below ? nullptr : nav->topViewController();
    }

    // The screen a tap on the first row of the top screen's list pushes, once that list is filled.
    ViewController* tapFirstRow(TableView* list)
    {
        ViewController* below = nav->topViewController();
        if (!ui->pumpUntil([&] { return list->numberOfSections() > 0 && list->numberOfRowsInSection(0) > 0; }, 5000))
            return nullptr;
        ui->pump(50);
        ui->tap(list->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0)));
        ui->pump(50);
        return nav->topViewController() == below ? nullptr : nav->topViewController();
    }

    void backToRoot()
    {
        if (ViewController* shown = nav->topViewController()->presentedViewController())
            shown->dismissViewControllerAnimated(false);
        ui->pump(20);
        nav->popToRootViewControllerAnimated(false);
        ui->pump(50);
    }
};

struct ScreenRow {
    const char* name;
    // Fills what the screen lists; may be empty.
    std::function<void(ScreenWalkTest&)> seed;
    // Shows the screen from the stack as the app does; answers it.
    std::function<ViewController*(ScreenWalkTest&)> open;
    // The rows its longest list shows (0: it has none to count).
    int rows;
};

using ScreenMakers::Screen;

void seedNotices(ScreenWalkTest&)
{
    for (int i = 1; i <= kRows; ++i) {
        TLNotice n;
        n._id = i;
        n.title = QStringLiteral("通知%1").arg(i);
        n.content = QStringLiteral("第%1条通知的内容").arg(i);
        n.recordTime = QStringLiteral("2024-03-%1 09:30:00").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(TLNoticeDBManager().saveNotice(n));
    }
}

void seedFeedback(ScreenWalkTest&)
{
    for (int i = 1; i <= kRows; ++i) {
        Feedback f;
        f.fbid = i;
        f.content = QStringLiteral("意见%1").arg(i);
        f.recordTime = QStringLiteral("2024/05/%1 09:00:00").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(FeedbackDBManager().saveFeedback(f));
    }
}

void seedFavouriteStations(ScreenWalkTest& t)
{
    const StationCollectionDBManager table(QString::fromLatin1(StationCollectionDBManager::kTableName));
    // Kept by name: one per station group.
    ASSERT_GE(t.city().groups.size(), kRows);
    for (int i = 0; i < kRows; ++i) {
        StationCollection s;
        s.staName = t.city().groups[i].name;
        s.stationID = t.city().stops[t.city().groups[i].stops.first()].id;
        ASSERT_TRUE(table.saveToDBIfSuccess(s));
    }
}

void seedFavouriteJourneys(ScreenWalkTest& t)
{
    const Sta2StaCollectionDBManager table(QString::fromLatin1(Sta2StaCollectionDBManager::kTableName));
    for (int i = 0; i < kRows; ++i) {
        Sta2StaCollection j;
        j.fromStationName = t.stationName(i);
        j.toStationName = t.stationName(i + 1);
        j.switchName = t.stationName(i + 2);
        j.solutionId = i + 1;
        ASSERT_TRUE(table.saveToDBIfSuccess(j));
    }
}

void seedFavouriteLines(ScreenWalkTest& t)
{
    FMDBUserData db;
    for (int i = 0; i < kRows; ++i)
        ASSERT_TRUE(db.saveLineCollectionWithLineName(QStringLiteral("%1路").arg(i + 1), 1000 + i, t.stationName(i)));
}

void seedJourneyHistory(ScreenWalkTest& t)
{
    FMDBUserData db;
    for (int i = 0; i < kRows; ++i) {
        TransferPoi from, to;
        from.setType(TransferPoi::BusStation);
        from.name = t.stationName(i);
        to.setType(TransferPoi::BusStation);
        to.name = t.stationName(i + 1);
        ASSERT_TRUE(db.saveTransferHistoryWithFromStation(from, to));
    }
}

void seedLineHistory(ScreenWalkTest& t)
{
    // The history keeps the ten newest.
    FMDBUserData db;
    for (int i = 0; i < 10; ++i)
        db.saveLineHistoryWithLineName(t.lineAt(i).name, QString::number(t.lineAt(i).staticId), t.stationName(i));
}

// The history keeps the newest few; the typed keyword fills the list.
void seedStationHistory(ScreenWalkTest& t)
{
    FMDBUserData db;
    for (int i = 0; i < kRows; ++i)
        db.saveStationHistoryWithStationName(t.city().groups[i].name,
                                             QString::number(t.city().stops[t.city().groups[i].stops.first()].id));
}

void seedPlaceHistory(ScreenWalkTest& t)
{
    FMDBUserData db;
    for (int i = 0; i < kRows; ++i) {
        TransferPoi place;
        place.setType(TransferPoi::BusStation);
        place.name = t.city().groups[i].name;  // kept by name
        ASSERT_TRUE(db.insertTransferPoiHistory(place));
    }
}

// The one kept journey: along the longest line, from its first station to its last.
void seedLongJourney(ScreenWalkTest& t)
{
    const Sta2StaCollectionDBManager table(QString::fromLatin1(Sta2StaCollectionDBManager::kTableName));
    for (const Sta2StaCollection& kept : table.getAllRecord())
        ASSERT_TRUE(table.deleteRecordWithFromStationName(kept.fromStationName, kept.toStationName, kept.solutionId));
    const auto& l = t.longestLine();
    Sta2StaCollection j;
    j.fromStationName = t.stationName(l.stops[0]);
    j.toStationName = t.stationName(l.stops.last());
    j.solutionId = 1;
    ASSERT_TRUE(table.saveToDBIfSuccess(j));
}

ViewController* made(ScreenWalkTest& t, Screen screen)
{
    return t.push(ScreenMakers::make(screen));
}

// The choices of one real-time setting, opened from its row of the settings screen.
std::function<ViewController*(ScreenWalkTest&)> settingChoices(int setting)
{
    return [setting](ScreenWalkTest& t) {
        made(t, Screen::Settings);
        return t.push(Bus2StationSettingDetailViewController::initWithSettingIndex(setting));
    };
}

const ScreenRow kScreens[] = {
    {"settings", {}, [](ScreenWalkTest& t) { return made(t, Screen::Settings); }, 0},
    {"notices", seedNotices, [](ScreenWalkTest& t) { return made(t, Screen::NoticeList); }, kRows},
    {"notice",
     {},
     [](ScreenWalkTest& t) {
         TLNotice n;
         n._id = 1;
         n.title = QStringLiteral("通知");
         n.content = QString(QStringLiteral("线路调整。")).repeated(200);
         return t.push(NoticeDetailViewController::initWithData(n));
     },
     0},
    {"feedback threads", seedFeedback, [](ScreenWalkTest& t) { return made(t, Screen::FeedbackThreads); }, kRows},
    {"feedback thread",
     {},
     [](ScreenWalkTest& t) {
         Feedback f;
         f.fbid = 1;
         f.content = QStringLiteral("意见");
         return t.push(FeedbackDetailViewController::initWithFeedback(f));
     },
     0},
    {"feedback form", {}, [](ScreenWalkTest& t) { return made(t, Screen::FeedbackForm); }, 0},
    {"error report",
     {},
     [](ScreenWalkTest& t) { return t.push(ScreenMakers::makeErrorReportScreen(QStringLiteral("1路"))); },
     0},
    {"favourite stations", seedFavouriteStations, [](ScreenWalkTest& t) { return made(t, Screen::FavouritePlaces); },
     kRows},
    {"favourite journeys", seedFavouriteJourneys, [](ScreenWalkTest& t) { return made(t, Screen::FavouriteJourneys); },
     kRows},
    {"favourite lines from the home", seedFavouriteLines,
     [](ScreenWalkTest& t) {
         made(t, Screen::TransferSearch);
         return t.tapToOpen(QStringLiteral("收藏"));
     },
     kRows},
    {"favourites", {}, [](ScreenWalkTest& t) { return t.push(new CollectionViewController()); }, kRows},
    {"line search", seedLineHistory, [](ScreenWalkTest& t) { return made(t, Screen::LineSearch); }, 10},
    {"home", seedJourneyHistory, [](ScreenWalkTest& t) { return made(t, Screen::TransferSearch); }, kRows},
    {"line",
     {},
     [](ScreenWalkTest& t) {
         const auto& l = t.longestLine();
         return t.push(StaSelectViewController::initWithLid(l.staticId, 24.88, 118.68, l.name));
     },
     18},
    {"line at station",
     {},
     [](ScreenWalkTest& t) {
         const auto& l = t.longestLine();
         return t.push(Bus2StationViewController::initWithLid(l.staticId, t.city().stops[l.stops[3]].id, l.name));
     },
     0},
    {"station",
     {},
     [](ScreenWalkTest& t) {
         return t.push(StationDetailViewController::initWithStationId(t.city().stops[t.lineAt(0).stops[2]].id));
     },
     0},
    {"journeys",
     {},
     [](ScreenWalkTest& t) {
         const auto& l = t.longestLine();
         return t.push(ScreenMakers::makeJourney(t.stationName(l.stops[0]), t.stationName(l.stops.last())));
     },
     0},
    {"station naming",
     {},
     [](ScreenWalkTest& t) { return t.push(ScreenMakers::makeStationNaming(CustomPoi(), {})); },
     0},
    {"station map", {}, [](ScreenWalkTest& t) { return made(t, Screen::StationMap); }, 0},
    {"nearby stations", {}, [](ScreenWalkTest& t) { return made(t, Screen::NearbyStationMap); }, 0},
    {"walking route",
     {},
     [](ScreenWalkTest& t) { return t.push(ScreenMakers::makeWalkingRoute(24.88, 118.68, 24.89, 118.69)); },
     0},
    {"map point picker", {}, [](ScreenWalkTest& t) { return t.present(ScreenMakers::makePointPicker({})); }, 0},
    {"more", {}, [](ScreenWalkTest& t) { return t.push(new MoreViewController()); }, 0},
    {"more services", {}, [](ScreenWalkTest& t) { return t.push(new MoreView2Controller()); }, 0},
    {"about", {}, [](ScreenWalkTest& t) { return t.push(new AboutUsViewController()); }, 0},
    {"usage agreement", {}, [](ScreenWalkTest& t) { return t.push(new UsageAgreementViewController()); }, 0},
    {"hub points",
     {},
     [](ScreenWalkTest& t) { return t.push(POIsearchViewController::initWithNearbyStationName(t.stationName(0))); },
     0},
    {"city chooser",
     {},
     [](ScreenWalkTest& t) { return t.push(CityChooseViewController::initWithIsFirstRun(false)); },
     0},
    {"plan from the journeys",
     {},
     [](ScreenWalkTest& t) -> ViewController* {
         const auto& l = t.longestLine();
         auto* list = static_cast<Sta2StaSearchResultViewController*>(
             t.push(ScreenMakers::makeJourney(t.stationName(l.stops[0]), t.stationName(l.stops.last()))));
         return t.openPlan(list->tableView());
     },
     1},
    {"plan from a favourite journey", seedLongJourney,
     [](ScreenWalkTest& t) -> ViewController* {
         auto* page = static_cast<Poi2PoiCollViewController*>(made(t, Screen::FavouriteJourneys));
         return t.openPlan(page->tableView());
     },
     1},
    {"station search input", seedStationHistory,
     [](ScreenWalkTest& t) {
         // The station map's search field.
         made(t, Screen::StationMap);
         auto* input = new StationSearchInputViewController();
         input->inputType = 5;
         t.push(input);
         t.typeIntoSearch(t.commonestCharacter());
         return input;
     },
     30},
    {"end point input", seedPlaceHistory,
     [](ScreenWalkTest& t) {
         made(t, Screen::TransferSearch);
         return t.push(new TransferSearchInputViewController());
     },
     kRows},
    {"real-time setting choices 0", {}, settingChoices(0), 3},
    {"real-time setting choices 1", {}, settingChoices(1), 3},
    {"real-time setting choices 2", {}, settingChoices(2), 3},
    {"real-time setting choices 3", {}, settingChoices(3), 3},
    {"add hub point",
     {},
     [](ScreenWalkTest& t) {
         t.push(POIsearchViewController::initWithNearbyStationName(t.stationName(0)));
         return t.push(new AddCustomPoiViewController());
     },
     1},
    {"microblog share",
     {},
     [](ScreenWalkTest& t) { return t.presentInPortrait(ScreenMakers::makeMicroblogShare(QStringLiteral("分享"))); },
     0},
    {"settings from the tool popover",
     {},
     [](ScreenWalkTest& t) { return made(t, Screen::SettingsFromToolPopover); },
     0},
};

// Each screen on the window's stack, its lists long enough to scroll: at the end of every list
// the last row and the footer are wholly in the window, a list as wide as the screen reaches
// its bottom, and every button it places is in the window.
TEST_F(ScreenWalkTest, EveryListEndsAndEveryButtonLiesInsideTheWindow)
{
    for (const ScreenRow& row : kScreens) {
        SCOPED_TRACE(row.name);
        if (row.seed)
            row.seed(*this);
        ViewController* screen = row.open(*this);
        ASSERT_NE(screen, nullptr);
        ui->pump(300);
        const QRectF shown = UIDriver::frameInWindow(screen->view());
        EXPECT_TRUE(window->bounds().contains(shown)) << "view bottom at " << shown.bottom();
        const int rows = expectEverythingReachable(screen);
        EXPECT_GE(rows, row.rows);
        backToRoot();
    }
}

}  // namespace
