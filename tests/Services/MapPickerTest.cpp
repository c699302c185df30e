#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>

#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Services/MapSelectPoiViewController.h"
#include "MapScreensSupport.h"
#include "Platform/Core/Config.h"
#include "Platform/Map/testing/FakeMapSearches.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/NetworkActivityIndicator.h"
#include "Platform/UI/Toast.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/support/TestSupport.h"

namespace {

class MapPickerTest : public ::testing::Test {
protected:
    void present()
    {
        window.makeKeyAndVisible();
        ui = std::make_unique<UIDriver>(&window);
        root = new ViewController();
        window.setRootViewController(root);
        picker = new MapSelectPoiViewController();
        picker->setCallback([this](const std::optional<TransferPoi>& poi) {
            ++calls;
            delivered = poi;
        });
        root->presentViewController(NavigationController::initWithRootViewController(picker), false);
        ui->pump();
    }
    FakeReverseGeocoder* geocoder() const { return fakes.geocoders.isEmpty() ? nullptr : fakes.geocoders.last(); }
    ReverseGeoCodeResult place(const QString& address, double lat, double lon)
    {
        ReverseGeoCodeResult r;
        r.address = address;
        r.location = {lat, lon};
        return r;
    }
    // Moves the map; the number of the question then asked for its new centre (0 when none came).
    quint64 moveTo(const GeoCoordinate& centre)
    {
        picker->mapView()->setCenterCoordinate(centre);
        if (!ui->pumpUntil([&] { return !geocoder()->asked.isEmpty() && geocoder()->asked.last().point == centre; }))
            return 0;
        return geocoder()->asked.last().number;
    }
    View* loadingBox() const
    {
        return picker ? picker->view()->viewWithTag(BaseViewController::kLoadingViewTag) : nullptr;
    }
    bool presented() const { return root && root->presentedViewController(); }
    static QString toast() { return Toast::current() ? Toast::current()->text() : QString(); }

    TestSupport::ScopedAppHome home;
    FakeMapSearchesInstall fakes;
    Window window;
    std::unique_ptr<UIDriver> ui;
    QPointer<ViewController> root;
    QPointer<MapSelectPoiViewController> picker;
    int calls = 0;
    std::optional<TransferPoi> delivered;
};

TEST_F(MapPickerTest, StartsAtTheCityCentreWithoutAFix)
{
    AreaDetail city;
    city.code = "0591";
    city.name = "嵘洲";
    city.pos = {"120.15", "30.27"};
    city.is_current = true;
    ASSERT_TRUE(CurrenCityDBManager().saveCity(city));
    present();
    EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, 30.27, 1e-9);
    EXPECT_NEAR(picker->mapView()->centerCoordinate().longitude, 120.15, 1e-9);
    EXPECT_EQ(picker->mapView()->zoomLevel(), 17);
    // The pin's tip stands on the map's centre.
    EXPECT_DOUBLE_EQ(picker->pin()->frame().bottom(), picker->mapView()->center().y());
    // The same pin picks a start or an end: it is neither the start pin nor the end pin drawn in
    // its place.
    ImageView* pin = picker->pin();
    const QImage drawn = ui->snapshot(pin);
    const Image own = pin->image();
    for (const char* mark : {"icon_nav_start", "icon_nav_end"}) {
        pin->setImage(Image::named(QString::fromLatin1(mark)));
        EXPECT_GT(TestSupport::pixelsApart(drawn, ui->snapshot(pin)), drawn.width() * drawn.height() / 50) << mark;
    }
    pin->setImage(own);
}

TEST_F(MapPickerTest, NoCityRecordLeavesTheMapWhereItIs)
{
    present();
    const GeoCoordinate before = picker->mapView()->centerCoordinate();
    EXPECT_TRUE(before.isValid());
    EXPECT_EQ(picker->mapView()->centerCoordinate(), before);
}

TEST_F(MapPickerTest, StripFollowsTheNewestAnswerAndShowsAFailure)
{
    present();
    ASSERT_NE(geocoder(), nullptr);
    picker->mapView()->setCenterCoordinate({30.27, 120.15});
    ASSERT_TRUE(ui->pumpUntil([&] { return geocoder()->asked.size() >= 1; }));
    picker->mapView()->setCenterCoordinate({30.28, 120.16});
    ASSERT_TRUE(ui->pumpUntil([&] { return geocoder()->asked.size() >= 2; }));
    const quint64 older = geocoder()->asked[geocoder()->asked.size() - 2].number;
    const quint64 newer = geocoder()->asked.last().number;
    EXPECT_EQ(geocoder()->asked.last().point, GeoCoordinate(30.28, 120.16));

    // The newer answer first; the older one, arriving late, is dropped.
    geocoder()->respond(newer, place("嵘洲市东城区望江路128号", 30.28, 120.16));
    ui->pump(20);
    geocoder()->respond(older, place("嵘洲市西城区旧路1号", 30.27, 120.15));
    ui->pump(20);
    EXPECT_EQ(UIDriver::textOf(picker->labelAddress()), "嵘洲市东城区望江路128号");

    // A failure shows the failure text.
    picker->mapView()->setCenterCoordinate({31.5, 121.5});
    ASSERT_TRUE(ui->pumpUntil([&] { return geocoder()->asked.last().number > newer; }));
    geocoder()->respond(geocoder()->asked.last().number, {}, MapSearchResultNotFound);
    ui->pump(20);
    EXPECT_EQ(UIDriver::textOf(picker->labelAddress()), "未找到街道信息");
}

// "完成" hands back the place under the pin, never the one before it: what it does depends on
// the centre's address at the tap and on what comes while it waits.
struct DoneCase {
    const char* name;
    enum Before { Found, OnItsWay, NotFound } before;
    int answer;  // the error code of the centre's answer while "完成" waits
};

void PrintTo(const DoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class MapPickerDoneTest : public MapPickerTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(MapPickerDoneTest, HandsBackThePlaceUnderThePinOrTellsTheRider)
{
    const DoneCase& c = GetParam();
    present();
    ASSERT_NE(geocoder(), nullptr);
    // A place found, then the map moved on to another.
    quint64 asked = moveTo({30.27, 120.15});
    ASSERT_NE(asked, 0u);
    geocoder()->respond(asked, place("嵘洲市西城区旧路1号", 30.27, 120.15));
    ASSERT_TRUE(ui->pumpUntil([&] { return picker->poi().has_value(); }));
    asked = moveTo({30.28, 120.16});
    ASSERT_NE(asked, 0u);
    const ReverseGeoCodeResult underThePin = place("嵘洲市东城区望江路128号", 30.28, 120.16);
    if (c.before == DoneCase::Found)
        geocoder()->respond(asked, underThePin);
    if (c.before == DoneCase::NotFound)
        geocoder()->respond(asked, {}, MapSearchResultNotFound);
    ui->pump(20);
    const qsizetype questions = geocoder()->asked.size();

    ASSERT_TRUE(ui->tap(ui->findByText("完成")));
    ui->pump(20);
    if (c.before != DoneCase::Found) {
        // It waits behind the loading box, which takes the touches meant for the map; a failed
        // address is asked again, one still on its way is not.
        EXPECT_EQ(calls, 0);
        ASSERT_NE(loadingBox(), nullptr);
        EXPECT_FALSE(ui->isHittable(picker->mapView()));
        ASSERT_EQ(geocoder()->asked.size(), questions + (c.before == DoneCase::NotFound ? 1 : 0));
        EXPECT_EQ(geocoder()->asked.last().point, GeoCoordinate(30.28, 120.16));
        ui->tap(ui->findByText("完成"));  // a second tap while it waits changes nothing
        ui->pump(50);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(presented());
        if (c.answer == MapSearchNoError)
            geocoder()->respond(geocoder()->asked.last().number, underThePin);
        else
            geocoder()->respond(geocoder()->asked.last().number, {}, c.answer);
        ui->pump(20);
    }

    if (c.answer != MapSearchNoError) {
        // Told, and still on the picker with the map in its hands; nothing handed back.
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(picker);
        EXPECT_EQ(loadingBox(), nullptr);
        EXPECT_EQ(toast(), "未找到街道信息");
        EXPECT_TRUE(ui->isHittable(picker->mapView()));
        ui->pump(100);
        EXPECT_TRUE(presented());
        return;
    }
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(delivered.has_value());
    EXPECT_EQ(delivered->type(), TransferPoi::MapPlace);
    EXPECT_EQ(delivered->name, "嵘洲市东城区望江路128号");
    EXPECT_EQ(delivered->pos, (QStringList{"120.160000", "30.280000"}));
    EXPECT_TRUE(ui->pumpUntil([&] { return !presented(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapPickerDoneTest,
    ::testing::Values(DoneCase{"AddressKnown", DoneCase::Found, MapSearchNoError},
                      DoneCase{"OnItsWayThenFound", DoneCase::OnItsWay, MapSearchNoError},
                      DoneCase{"OnItsWayThenNotFound", DoneCase::OnItsWay, MapSearchResultNotFound},
                      DoneCase{"FailedBeforeAskedAgainThenFound", DoneCase::NotFound, MapSearchNoError},
                      DoneCase{"FailedBeforeAskedAgainThenLost", DoneCase::NotFound, MapSearchNetworkError}),
    [](const ::testing::TestParamInfo<DoneCase>& info) { return std::string(info.param.name); });

// The rider gives up while "完成" waits: the back button closes the picker without a word, and
// its request, still out, no longer shows in the status bar from the moment the picker starts
// sliding out.
TEST_F(MapPickerTest, BackWhileDoneWaitsHandsNothingBackAndPutsTheActivityAway)
{
    ASSERT_EQ(NetworkActivityIndicator::activityCount(), 0);
    present();
    ASSERT_NE(geocoder(), nullptr);
    const quint64 asked = moveTo({30.28, 120.16});
    ASSERT_NE(asked, 0u);
    EXPECT_TRUE(NetworkActivityIndicator::isVisible());
    ASSERT_TRUE(ui->tap(ui->findByText("完成")));
    ASSERT_NE(loadingBox(), nullptr);

    BarButtonItem* back = picker->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    auto clock = std::make_unique<ManualAnimationClock>();
    ASSERT_TRUE(ui->tap(back->customView()));
    clock->advance(0.1);
    ASSERT_TRUE(picker) << "gone before it slid out";
    EXPECT_FALSE(NetworkActivityIndicator::isVisible());
    clock->advance(0.5);
    clock.reset();
    EXPECT_TRUE(ui->pumpUntil([&] { return !presented() && !picker; }));
    ui->pump(50);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(NetworkActivityIndicator::activityCount(), 0);
}

// "完成" tapped again while the picker slides out with the place handed back: the callback has
// run once, and the leaving picker asks no address and shows no loading box.
TEST_F(MapPickerTest, DoneTappedAgainWhileThePickerSlidesOutAsksNothing)
{
    present();
    ASSERT_NE(geocoder(), nullptr);
    const quint64 asked = moveTo({30.28, 120.16});
    ASSERT_NE(asked, 0u);
    geocoder()->respond(asked, place("嵘洲市东城区望江路128号", 30.28, 120.16));
    ASSERT_TRUE(ui->pumpUntil([&] { return picker->poi().has_value(); }));
    const qsizetype questions = geocoder()->asked.size();

    auto clock = std::make_unique<ManualAnimationClock>();
    ASSERT_TRUE(ui->tap(ui->findByText("完成")));
    EXPECT_EQ(calls, 1);
    clock->advance(0.1);
    ASSERT_TRUE(picker) << "gone before it slid out";
    ASSERT_TRUE(ui->tap(ui->findByText("完成")));
    ui->pump(50);
    EXPECT_EQ(geocoder()->asked.size(), questions);
    EXPECT_EQ(loadingBox(), nullptr);
    EXPECT_FALSE(NetworkActivityIndicator::isVisible());
    clock->advance(0.5);
    clock.reset();
    EXPECT_TRUE(ui->pumpUntil([&] { return !presented() && !picker; }));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(delivered.has_value());
    EXPECT_EQ(delivered->name, "嵘洲市东城区望江路128号");
}

TEST_F(MapPickerTest, DoneWithNoAddressEverAndNoneToAskDeliversNoneAndBackSaysNothing)
{
    // No map server: no address can be asked.
    ReverseGeocoder::setFactory([] {
        auto refusing = std::make_unique<FakeReverseGeocoder>();
        refusing->refuses = true;
        return std::unique_ptr<ReverseGeocoder>(std::move(refusing));
    });
    present();
    ui->tap(ui->findByText("完成"));
    ui->pump();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(delivered.has_value());

    present();
    picker->dismiss();
    ui->pump();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ui->pumpUntil([&] { return root && !root->presentedViewController(); }));
}

// The strip runs along the top of the map below the bar; its address does not touch the edge.
TEST_F(MapPickerTest, StripAndMapFillTheScreenBelowTheBarWithTheAddressOffTheEdge)
{
    present();
    ASSERT_NE(geocoder(), nullptr);
    const quint64 asked = moveTo({30.27, 120.15});
    ASSERT_NE(asked, 0u);
    geocoder()->respond(asked, place("嵘洲市东城区望江路128号", 30.27, 120.15));
    ui->pump(20);
    EXPECT_EQ(UIDriver::frameInWindow(picker->labelAddress()), QRectF(0, 64, 320, 20));
    EXPECT_EQ(UIDriver::frameInWindow(picker->mapView()), QRectF(0, 64, 320, 504));

    const QImage strip = ui->snapshot(picker->labelAddress());
    int firstInk = -1;
    for (int x = 0; x < strip.width() && firstInk < 0; ++x)
        for (int y = 0; y < strip.height(); ++y)
            if (qGray(strip.pixel(x, y)) < 128) {
                firstInk = x;
                break;
            }
    ASSERT_GE(firstInk, 0) << "no address drawn";
    EXPECT_GE(firstInk / 2.0, 5) << "the address starts at x " << firstInk / 2.0;
}

TEST(GalleryMapPicker, Picture)
{
    TestSupport::ScopedAppHome home;
    SimulatorTiles tiles;
    citysim::SimOptions options;
    ASSERT_TRUE(tiles.sim().start());
    const Config saved = Config::shared();
    Config::setShared(tiles.sim().appConfig());
    const GeoCoordinate centre = tiles.centre();
    AreaDetail city;
    city.code = "0591";
    city.name = "嵘洲";
    city.pos = {QString::number(centre.longitude, 'f', 6), QString::number(centre.latitude, 'f', 6)};
    city.is_current = true;
    ASSERT_TRUE(CurrenCityDBManager().saveCity(city));
    tiles.cover(centre, 17, QSizeF(320, 504));

    Window window;
    window.makeKeyAndVisible();
    UIDriver ui(&window);
    auto* root = new ViewController();
    window.setRootViewController(root);
    auto* picker = new MapSelectPoiViewController();
    root->presentViewController(NavigationController::initWithRootViewController(picker), false);
    ui.pumpUntil([&] { return picker->poi().has_value(); }, 10000);
    SimulatorTiles::waitForTiles(picker->mapView());
    ui.pump(100);
    ui.saveScreenshot("map_picker");
    Config::setShared(saved);
}

}  // namespace
