/*
 * Drives the transfer home screen and its end-point input through BusFixture's UI driver, with the
 * map's place searches and reverse geocoders replaced by fakes. The fakes record each numbered
 * request and answer only when a test calls respond. SetUp puts a fresh
 * TransferSearchViewController at the root of the navigation stack. openInput taps one of its
 * labels and returns the input pushed on top, type sets the field and calls the change handler
 * directly, and answer replies to one request by number, so replies can come in any order. Tests
 * then check the listed items, the stored point history, the home screen's chosen points and
 * labels, and toasts.
 */
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Bus/OperateView.h"
#include "Classes/Bus/Sta2StaSearchResultViewController.h"
#include "Classes/Bus/TransferSearchInputViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Services/MapSelectPoiViewController.h"
#include "Platform/Map/testing/FakeMapSearches.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "tests/Bus/BusFixture.h"

namespace {

// Builds a point of the given type; stations here are left without pos, while places carry their
// coordinates as strings.
TransferPoi point(int type, const QString& name, const QStringList& pos = {})
{
    TransferPoi poi;
    poi.setType(type);
    poi.name = name;
    poi.pos = pos;
    return poi;
}

// pt takes latitude first, but the listed point's pos comes back longitude first, as the check on
// found.pos shows.
PoiInfo place(const QString& name, double lat, double lon)
{
    PoiInfo info;
    info.name = name;
    info.pt = {lat, lon};
    return info;
}

// Keeps list order, so comparing names also checks ordering.
QStringList namesOf(const QList<TransferPoi>& points)
{
    QStringList names;
    for (const TransferPoi& p : points)
        names << p.name;
    return names;
}

// The home screen with the end-point input opened from one of its labels; the map's searches
// are fakes that answer when the test says.
class EndPointInputTest : public BusFixture {
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        homeScreen = new TransferSearchViewController();
        nav->setViewControllers({homeScreen}, false);
        ui->pump(20);
    }

    // Returns nullptr when the tap finds nothing or the top controller is not an input screen;
    // callers assert on the result before using it.
    TransferSearchInputViewController* openInput(Label* label)
    {
        if (!ui->tap(label))
            return nullptr;
        auto* input = dynamic_cast<TransferSearchInputViewController*>(nav->topViewController());
        ui->pump(50);
        return input;
    }

    // Calls textDidChange itself after setText, so the handler has run by the time this returns.
    void type(TransferSearchInputViewController* input, const QString& text)
    {
        input->textField()->setText(text);
        input->textDidChange(input->textField());
    }

    // The newest fake place search, or nullptr before any exists. answer dereferences it, so a
    // keyword must have been typed first.
    FakePlaceSearch* places() const { return maps.placeSearches.isEmpty() ? nullptr : maps.placeSearches.last(); }

    // The reply is addressed by request number; error defaults to MapSearchNoError, and the pump
    // lets the input take the reply in.
    void answer(quint64 number, const QList<PoiInfo>& found, int error = MapSearchNoError)
    {
        PoiResult result;
        result.poiInfoList = found;
        places()->respond(number, result, error);
        ui->pump(20);
    }

    // A part of a station name that the static data finds.
    QString stationKeyword() const { return sim->city().groups[3].name; }

    // Empty when no toast is up, so an absent toast compares as an empty string.
    QString toast() const { return Toast::current() ? Toast::current()->text() : QString(); }

    FakeMapSearchesInstall maps;
    TransferSearchViewController* homeScreen = nullptr;
};

// Saved points are listed newest first, so 万达广场, stored second, comes first. A keyword lists the
// matching stations at once, with the exact name first, and asks the place search for page 0 with
// 10 results in the city. Answered places are appended after the stations, and clearing the text
// brings the history back.
TEST_F(EndPointInputTest, HistoryFirstThenStationsAndThePlacesOfTheLatestKeyword)
{
    FMDBUserData history;
    ASSERT_TRUE(history.insertTransferPoiHistory(point(TransferPoi::BusStation, QStringLiteral("东站"))));
    ASSERT_TRUE(history.insertTransferPoiHistory(
        point(TransferPoi::MapPlace, QStringLiteral("万达广场"), {QStringLiteral("118.6"), QStringLiteral("24.9")})));
    TransferSearchInputViewController* input = openInput(homeScreen->labelEnd());
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->showsHistory());
    EXPECT_EQ(namesOf(input->items()), (QStringList{QStringLiteral("万达广场"), QStringLiteral("东站")}));
    ASSERT_NE(input->textField(), nullptr);
    EXPECT_TRUE(input->textField()->isFirstResponder());
    EXPECT_NE(ui->findByText(QStringLiteral("我的位置")), nullptr);
    EXPECT_NE(ui->findByText(QStringLiteral("地图选点")), nullptr);

    // A keyword: the matching stations at once, then the places of the search.
    const QString keyword = stationKeyword();
    ui->typeText(keyword);
    ui->pump(20);
    EXPECT_FALSE(input->showsHistory());
    ASSERT_FALSE(input->items().isEmpty());
    EXPECT_EQ(input->items().first().name, keyword);
    for (const TransferPoi& p : input->items()) {
        EXPECT_EQ(p.type(), TransferPoi::BusStation);
        EXPECT_TRUE(p.pos.isEmpty()) << p.name.toStdString();
    }
    // Kept so the appended place can be found at index stations.
    const qsizetype stations = input->items().size();
    ASSERT_NE(places(), nullptr);
    ASSERT_FALSE(places()->asked.isEmpty());
    const auto asked = places()->asked.last();
    EXPECT_EQ(asked.option.keyword, keyword);
    EXPECT_EQ(asked.option.city, sim->city().name);
    EXPECT_EQ(asked.option.pageIndex, 0);
    EXPECT_EQ(asked.option.pageCapacity, 10);
    answer(asked.number, {place(QStringLiteral("市图书馆"), 24.91, 118.62)});
    ASSERT_EQ(input->items().size(), stations + 1);
    const TransferPoi found = input->items().last();
    EXPECT_EQ(found.type(), TransferPoi::MapPlace);
    // Worked from place(…, 24.91, 118.62): latitude 24.91 and longitude 118.62 become pos
    // {"118.620000", "24.910000"}, longitude first with six decimals.
    EXPECT_EQ(found.pos, (QStringList{QStringLiteral("118.620000"), QStringLiteral("24.910000")}));
    TableViewCell* row = input->tableView()->cellForRowAtIndexPath(IndexPath{0, int(stations)});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(UIDriver::imageNameOf(row->imageView()), QStringLiteral("icon_table_poi"));
    row = input->tableView()->cellForRowAtIndexPath(IndexPath{0, 0});
    EXPECT_EQ(UIDriver::imageNameOf(row->imageView()), QStringLiteral("icon_table_bus"));

    // Cleared: the history again, newest first.
    type(input, QString());
    EXPECT_TRUE(input->showsHistory());
    EXPECT_EQ(namesOf(input->items()), (QStringList{QStringLiteral("万达广场"), QStringLiteral("东站")}));
}

// Only the answer to the newest keyword is listed. An older keyword's answer is dropped whether it
// arrives after the newer one's or before it. An answer arriving after the text was cleared is
// dropped too, leaving the empty history.
TEST_F(EndPointInputTest, AnswersForAnOlderKeywordOrWhileTheHistoryShowsAreDropped)
{
    TransferSearchInputViewController* input = openInput(homeScreen->labelStart());
    ASSERT_NE(input, nullptr);
    const QString none = QStringLiteral("无此站名");
    // The expectations below list only places, so this keyword matches no station.
    type(input, none);
    ASSERT_NE(places(), nullptr);
    const quint64 first = places()->asked.last().number;
    type(input, none + QStringLiteral("甲"));
    const quint64 second = places()->asked.last().number;
    // Distinct numbers are what let each answer be aimed at one request.
    ASSERT_NE(first, second);

    // The newer keyword answers first, the older one after it.
    answer(second, {place(QStringLiteral("甲公园"), 24.9, 118.6)});
    answer(first, {place(QStringLiteral("旧答案"), 24.9, 118.6)});
    EXPECT_EQ(namesOf(input->items()), QStringList{QStringLiteral("甲公园")});

    // The older keyword's answer first, while the newer is still out: it is not listed either.
    type(input, QStringLiteral("乙"));
    const quint64 third = places()->asked.last().number;
    type(input, QStringLiteral("乙丙"));
    const quint64 fourth = places()->asked.last().number;
    answer(third, {place(QStringLiteral("乙广场"), 24.9, 118.6)});
    EXPECT_TRUE(namesOf(input->items()).filter(QStringLiteral("乙广场")).isEmpty());
    answer(fourth, {}, MapSearchResultNotFound);  // a failure lists nothing

    // Back to the history before the answer came.
    type(input, QStringLiteral("丁"));
    const quint64 fifth = places()->asked.last().number;
    type(input, QString());
    answer(fifth, {place(QStringLiteral("丁大厦"), 24.9, 118.6)});
    EXPECT_TRUE(input->showsHistory());
    EXPECT_TRUE(input->items().isEmpty());
}

// Tapping a row pops the input, sets the chosen end on the home screen, shows its name in black
// and stores the point in the history; a map place keeps its coordinates. Setting both ends opens
// nothing by itself: only tapping "确定" pushes the result list with both points.
TEST_F(EndPointInputTest, AChosenRowReachesTheHomeAndTheHistory)
{
    TransferSearchInputViewController* input = openInput(homeScreen->labelStart());
    ASSERT_NE(input, nullptr);
    type(input, stationKeyword());
    answer(places()->asked.last().number, {place(QStringLiteral("市图书馆"), 24.91, 118.62)});
    // Row 0 holds the station whose name is the keyword, as the first test shows.
    ASSERT_TRUE(ui->tap(input->tableView()->cellForRowAtIndexPath(IndexPath{0, 0})));
    ui->pump(50);
    // The input has left the stack; the start shows the station in black.
    EXPECT_EQ(nav->topViewController(), homeScreen);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    ASSERT_TRUE(homeScreen->poiStart.has_value());
    EXPECT_EQ(homeScreen->poiStart->type(), TransferPoi::BusStation);
    EXPECT_EQ(homeScreen->labelStart()->text(), stationKeyword());
    EXPECT_EQ(homeScreen->labelStart()->textColor(), Color::blackColor());
    EXPECT_EQ(namesOf(FMDBUserData().arrayOfTransferPoiHistory()), QStringList{stationKeyword()});

    // The end from the places; a point chosen again moves to the top of the history.
    input = openInput(homeScreen->labelEnd());
    ASSERT_NE(input, nullptr);
    type(input, QStringLiteral("图书"));
    answer(places()->asked.last().number, {place(QStringLiteral("市图书馆"), 24.91, 118.62)});
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("市图书馆"))));
    ui->pump(50);
    ASSERT_TRUE(homeScreen->poiEnd.has_value());
    EXPECT_EQ(homeScreen->poiEnd->type(), TransferPoi::MapPlace);
    EXPECT_EQ(homeScreen->poiEnd->pos, (QStringList{QStringLiteral("118.620000"), QStringLiteral("24.910000")}));
    // Both ends set: nothing opens until "确定".
    EXPECT_EQ(nav->topViewController(), homeScreen);
    input = openInput(homeScreen->labelStart());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(namesOf(input->items()), (QStringList{QStringLiteral("市图书馆"), stationKeyword()}));
    ASSERT_TRUE(ui->tap(ui->findByText(stationKeyword())));
    ui->pump(50);
    // Choosing a stored point again moves it to the top instead of adding a second entry: there
    // are still two names, with the station now first.
    EXPECT_EQ(namesOf(FMDBUserData().arrayOfTransferPoiHistory()),
              (QStringList{stationKeyword(), QStringLiteral("市图书馆")}));

    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("确定"))));
    auto* list = dynamic_cast<Sta2StaSearchResultViewController*>(nav->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->poiStart.name, stationKeyword());
    EXPECT_EQ(list->poiEnd.name, QStringLiteral("市图书馆"));
}

// Only history rows can be edited. Once a keyword is typed, rows refuse editing, and a delete
// through the data source leaves both the results and the stored history alone.
TEST_F(EndPointInputTest, SwipeDeletesOnlyHistoryRows)
{
    FMDBUserData history;
    ASSERT_TRUE(history.insertTransferPoiHistory(point(TransferPoi::BusStation, QStringLiteral("东站"))));
    ASSERT_TRUE(history.insertTransferPoiHistory(point(TransferPoi::BusStation, QStringLiteral("西站"))));
    TransferSearchInputViewController* input = openInput(homeScreen->labelStart());
    ASSERT_NE(input, nullptr);
    TableView* table = input->tableView();
    ASSERT_TRUE(table->dataSource()->canEditRowAtIndexPath(table, IndexPath{0, 0}));
    // Row 0 is 西站, the newest, so 东站 is what remains in the list, the table and the store.
    table->dataSource()->commitEditingStyle(table, TableViewCellEditingStyle::Delete, IndexPath{0, 0});
    EXPECT_EQ(namesOf(input->items()), QStringList{QStringLiteral("东站")});
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(namesOf(history.arrayOfTransferPoiHistory()), QStringList{QStringLiteral("东站")});

    type(input, stationKeyword());
    const QStringList results = namesOf(input->items());
    EXPECT_FALSE(table->dataSource()->canEditRowAtIndexPath(table, IndexPath{0, 0}));
    table->dataSource()->commitEditingStyle(table, TableViewCellEditingStyle::Delete, IndexPath{0, 0});
    EXPECT_EQ(namesOf(input->items()), results);
    EXPECT_EQ(history.arrayOfTransferPoiHistory().size(), 1);
}

// The own position, chosen through operateView's left signal, returns home at once, shows "我的位置"
// in its own colour and is not stored in the history. With no position known, completing the end
// shows a toast and stays home, yet confirm still pushes the result list.
TEST_F(EndPointInputTest, OwnPositionGoesStraightHomeAndIsNotKept)
{
    TransferSearchInputViewController* input = openInput(homeScreen->labelStart());
    ASSERT_NE(input, nullptr);
    // The signal is emitted directly instead of tapping a view.
    emit input->operateView()->leftSignal();
    ui->pump(50);
    EXPECT_EQ(nav->topViewController(), homeScreen);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    ASSERT_TRUE(homeScreen->poiStart.has_value());
    EXPECT_EQ(homeScreen->poiStart->type(), TransferPoi::MyPosition);
    EXPECT_EQ(homeScreen->labelStart()->text(), QStringLiteral("我的位置"));
    EXPECT_EQ(homeScreen->labelStart()->textColor(), Color::fromHex(QStringLiteral("#227dde")));
    EXPECT_TRUE(FMDBUserData().arrayOfTransferPoiHistory().isEmpty());

    // With the end set too and no position: the toast, yet "确定" opens the list.
    input = openInput(homeScreen->labelEnd());
    ASSERT_NE(input, nullptr);
    type(input, stationKeyword());
    ASSERT_TRUE(ui->tap(input->tableView()->cellForRowAtIndexPath(IndexPath{0, 0})));
    ui->pump(50);
    EXPECT_EQ(toast(), QStringLiteral("未获取到位置信息，请打开定位或稍后再试"));
    EXPECT_EQ(nav->topViewController(), homeScreen);
    // confirm is called directly, not through the "确定" button.
    homeScreen->confirm();
    EXPECT_NE(dynamic_cast<Sta2StaSearchResultViewController*>(nav->topViewController()), nullptr);
}

// The map picker hands back what it found. With no address, it unsets the end even though one was
// set before, and the label returns to its placeholder. With an address, the end becomes a
// MapPlace named by it. The history stays empty either way.
TEST_F(EndPointInputTest, MapPickerHandsItsPlaceOrNothingHome)
{
    homeScreen->poiEnd = point(TransferPoi::BusStation, QStringLiteral("东站"));
    TransferSearchInputViewController* input = openInput(homeScreen->labelEnd());
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("地图选点"))));
    ui->pump(50);
    // Any geocoder may hold the picker's request, so all of them are scanned.
    ASSERT_TRUE(ui->pumpUntil([&] {
        for (FakeReverseGeocoder* g : maps.geocoders)
            if (!g->asked.isEmpty())
                return true;
        return false;
    }));
    // The picker is on screen above the input. With no address ever found and none that can be
    // asked any more (the map server gone), "完成" unsets the end.
    maps.geocoders.last()->refuses = true;
    ASSERT_TRUE(ui->dragFrom(QPointF(100, 400), QPointF(-60, 40)));
    ui->pump(50);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("完成"))));
    ASSERT_TRUE(ui->pumpUntil([&] { return !ui->findByText(QStringLiteral("完成")); }));
    ui->pump(50);
    EXPECT_EQ(nav->topViewController(), homeScreen);
    EXPECT_FALSE(homeScreen->poiEnd.has_value());
    EXPECT_EQ(homeScreen->labelEnd()->text(), QStringLiteral("输入终点"));
    ui->tap(ui->findByText(QStringLiteral("确定")));
    // The start was never set in this test, so confirm reports the start before the end.
    EXPECT_EQ(toast(), QStringLiteral("起点不能为空"));

    // Again, with an address found: the place becomes the end, and the history stays empty.
    input = openInput(homeScreen->labelEnd());
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("地图选点"))));
    FakeReverseGeocoder* geocoder = nullptr;
    // Takes the newest geocoder on each poll and waits until it holds a request to answer.
    ASSERT_TRUE(ui->pumpUntil([&] {
        geocoder = maps.geocoders.isEmpty() ? nullptr : maps.geocoders.last();
        return geocoder && !geocoder->asked.isEmpty();
    }));
    ReverseGeoCodeResult address;
    address.address = QStringLiteral("嵘洲市中山路8号");
    address.location = {24.9, 118.6};
    geocoder->respond(geocoder->asked.last().number, address);
    ASSERT_TRUE(ui->pumpUntil([&] { return ui->findByText(QStringLiteral("嵘洲市中山路8号")) != nullptr; }));
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("完成"))));
    ASSERT_TRUE(ui->pumpUntil([&] { return homeScreen->poiEnd.has_value(); }));
    ui->pump(50);
    EXPECT_EQ(nav->topViewController(), homeScreen);
    EXPECT_EQ(homeScreen->poiEnd->type(), TransferPoi::MapPlace);
    EXPECT_EQ(homeScreen->labelEnd()->text(), QStringLiteral("嵘洲市中山路8号"));
    EXPECT_TRUE(FMDBUserData().arrayOfTransferPoiHistory().isEmpty());
}

// A saved journey from the own position is listed on the home screen as "我的位置->" followed by the
// station. Tapping it shows the no-position toast yet still opens the result list.
TEST_F(EndPointInputTest, AHistoryJourneyWithTheOwnPositionOpensAfterTheToast)
{
    TransferPoi mine;
    mine.setType(TransferPoi::MyPosition);
    ASSERT_TRUE(
        FMDBUserData().saveTransferHistoryWithFromStation(mine, point(TransferPoi::BusStation, stationKeyword())));
    // A new home screen is built after the save, so it is made with the journey already stored.
    nav->setViewControllers({homeScreen = new TransferSearchViewController()}, false);
    ui->pump(20);
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("我的位置->%1").arg(stationKeyword()))));
    EXPECT_EQ(toast(), QStringLiteral("未获取到位置信息，请打开定位或稍后再试"));
    EXPECT_NE(dynamic_cast<Sta2StaSearchResultViewController*>(nav->topViewController()), nullptr);
}

class GalleryEndPointInput : public EndPointInputTest {};

TEST_F(GalleryEndPointInput, HistoryAndSearch)
{
    FMDBUserData history;
    const citysim::City& c = sim->city();
    // Stored in this order, so the history shows 万达广场 first and these stations in reverse.
    for (int g : {9, 5, 2})
        history.insertTransferPoiHistory(point(TransferPoi::BusStation, c.groups[g].name));
    history.insertTransferPoiHistory(
        point(TransferPoi::MapPlace, QStringLiteral("万达广场"), {QStringLiteral("118.6"), QStringLiteral("24.9")}));
    TransferSearchInputViewController* input = openInput(homeScreen->labelEnd());
    ASSERT_NE(input, nullptr);
    ui->pump(200);
    ui->saveScreenshot(QStringLiteral("transfer_input_history"));

    // A two-character prefix of a station name, answered below with three places that begin with
    // it.
    const QString keyword = c.groups[3].name.left(2);
    ui->typeText(keyword);
    ui->pump(20);
    answer(places()->asked.last().number,
           {place(keyword + QStringLiteral("公园"), 24.9, 118.6), place(keyword + QStringLiteral("小学"), 24.9, 118.6),
            place(keyword + QStringLiteral("农贸市场"), 24.9, 118.6)});
    ui->pump(200);
    ui->saveScreenshot(QStringLiteral("transfer_input_search"));
}

}  // namespace
