#include <QPointer>

#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Services/MapSelectPoiViewController.h"
#include "Platform/Map/MapView.h"
#include "Platform/Map/Mercator.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/StatusBar.h"
#include "Platform/UI/testing/ManualAnimationClock.h"
#include "tests/Bus/BusFixture.h"
#include "tools/citysim/Geography.h"

namespace {

// The journey's end chosen on the map, with the real geocoder asking the simulated map server.
class MapPickerFlowTest : public BusFixture {
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        // The picker opens at the city's centre (no fix here), in the simulated streets.
        const citysim::GeoPoint centre = sim->city().geography().centre;
        std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
        ASSERT_TRUE(city.has_value());
        city->pos = {QString::number(centre.lon, 'f', 6), QString::number(centre.lat, 'f', 6)};
        ASSERT_TRUE(CurrenCityDBManager().updateCurrentCityWithCity(*city));
        homeScreen = new TransferSearchViewController();
        nav->setViewControllers({homeScreen}, false);
        ui->pump(20);
    }

    // The picker presented over the end-point input, from the home screen's end label.
    MapSelectPoiViewController* openPicker()
    {
        if (!ui->tap(homeScreen->labelEnd()))
            return nullptr;
        ui->pump(50);
        if (!ui->tap(ui->findByText(QStringLiteral("地图选点"))))
            return nullptr;
        MapSelectPoiViewController* picker = nullptr;
        ui->pumpUntil([&] {
            auto* modal = qobject_cast<NavigationController*>(nav->presentedViewController());
            picker = modal ? dynamic_cast<MapSelectPoiViewController*>(modal->topViewController()) : nullptr;
            return picker != nullptr;
        });
        return picker;
    }

    QString addressAt(const GeoCoordinate& p) const
    {
        return sim->city().geography().reverseGeocode({p.longitude, p.latitude}).text;
    }

    TransferSearchViewController* homeScreen = nullptr;
};

// On a network slower than a refresh tick (the address answers in 6.5 s), the rider drags the map
// and taps "完成" at once: the end is the place now under the pin, not the one the pin left.
TEST_F(MapPickerFlowTest, DoneRightAfterAPanOnASlowNetworkEndsAtThePlaceUnderThePin)
{
    QPointer<MapSelectPoiViewController> picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return picker->poi().has_value(); }, 20000));
    const GeoCoordinate before = picker->mapView()->centerCoordinate();
    const QString previous = addressAt(before);
    ASSERT_FALSE(previous.isEmpty());
    ASSERT_EQ(picker->poi()->name.toStdString(), previous.toStdString());

    citysim::Fault slow;
    slow.delayMs = 6500;
    sim->faults().set(QStringLiteral("geocode"), slow);
    const QRectF map = UIDriver::frameInWindow(picker->mapView());
    ASSERT_TRUE(ui->dragFrom(map.center() + QPointF(60, 100), QPointF(-120, -150)));
    GeoCoordinate underThePin = picker->mapView()->centerCoordinate();
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("完成"))));

    // Where the pin stands once the map rests, as long as the picker is there to tell.
    ASSERT_TRUE(ui->pumpUntil(
        [&] {
            if (picker)
                underThePin = picker->mapView()->centerCoordinate();
            return homeScreen->poiEnd.has_value();
        },
        20000));
    ASSERT_GT(Mercator::distanceMetres(before, underThePin), 100) << "the drag did not move the map";
    const QString expected = addressAt(underThePin);
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_NE(expected, previous);

    const TransferPoi& end = *homeScreen->poiEnd;
    EXPECT_EQ(end.type(), TransferPoi::MapPlace);
    EXPECT_EQ(end.name.toStdString(), expected.toStdString());
    ASSERT_EQ(end.pos.size(), 2);
    EXPECT_LT(Mercator::distanceMetres({end.pos[1].toDouble(), end.pos[0].toDouble()}, underThePin), 5);
    EXPECT_TRUE(ui->pumpUntil([&] { return !nav->presentedViewController(); }));
    EXPECT_EQ(homeScreen->labelEnd()->text().toStdString(), expected.toStdString());
}

// On a network slower than a refresh tick (every address in 6.5 s) the rider drags the map, and
// drags it again a second later: the question for where the pin rested in between is cancelled
// at the server, its address never shows, and the strip shows the address where the pin rests.
TEST_F(MapPickerFlowTest, AnAddressAskedAgainBeforeItCameIsCancelledAndNeverShown)
{
    QPointer<MapSelectPoiViewController> picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return picker->poi().has_value(); }, 20000));
    const QString first = picker->labelAddress()->text();

    citysim::Fault slow;
    slow.delayMs = 6500;
    sim->faults().set(QStringLiteral("geocode"), slow);
    const QRectF map = UIDriver::frameInWindow(picker->mapView());
    ASSERT_TRUE(ui->dragFrom(map.center() + QPointF(60, 100), QPointF(-120, -150)));
    ui->pump(1000);  // the glide runs out; the question for where it rests is at the server
    const GeoCoordinate between = picker->mapView()->centerCoordinate();
    ASSERT_TRUE(ui->dragFrom(map.center() + QPointF(60, 100), QPointF(-120, -150)));
    ui->pump(500);
    const GeoCoordinate rest = picker->mapView()->centerCoordinate();
    const QString superseded = addressAt(between);
    const QString expected = addressAt(rest);
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_NE(superseded, expected);
    ASSERT_NE(superseded, first);

    QStringList shown;
    ASSERT_TRUE(ui->pumpUntil(
        [&] {
            const QString text = picker->labelAddress()->text();
            if (shown.isEmpty() || shown.last() != text)
                shown.append(text);
            return text == expected;
        },
        20000));
    EXPECT_FALSE(shown.contains(superseded)) << shown.join(QStringLiteral(" / ")).toStdString();
    const auto askedAt = [](const citysim::LogEntry& e, const GeoCoordinate& p) {
        return Mercator::distanceMetres(
                   {e.param(QStringLiteral("lat")).toDouble(), e.param(QStringLiteral("lon")).toDouble()}, p)
            < 1;
    };
    bool cancelled = false;
    for (const citysim::LogEntry& e : sim->log().entriesFor(QStringLiteral("geocode"))) {
        if (askedAt(e, between)) {
            EXPECT_EQ(e.verdict.toStdString(), "cancelled");
            cancelled = true;
        }
    }
    EXPECT_TRUE(cancelled) << "the question between the drags never reached the server";
}

// The status bar's network-activity indicator shows while the address under the pin is on its
// way and goes when it comes. The rider going back with an address on its way puts it away as
// the picker starts sliding out.
TEST_F(MapPickerFlowTest, TheNetworkActivityIndicatorShowsWhileTheAddressIsOnItsWay)
{
    QPointer<MapSelectPoiViewController> picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(ui->pumpUntil([&] { return picker->poi().has_value(); }, 20000));
    StatusBar* bar = window->statusBar();
    ASSERT_TRUE(ui->pumpUntil([&] { return !bar->isNetworkActivityShown(); }));

    citysim::Fault slow;
    slow.delayMs = 3000;
    sim->faults().set(QStringLiteral("geocode"), slow);
    const QString before = picker->labelAddress()->text();
    const QRectF map = UIDriver::frameInWindow(picker->mapView());
    ASSERT_TRUE(ui->dragFrom(map.center() + QPointF(60, 100), QPointF(-120, -150)));
    EXPECT_TRUE(ui->pumpUntil([&] { return bar->isNetworkActivityShown(); }));
    ASSERT_TRUE(ui->pumpUntil([&] { return picker->labelAddress()->text() != before; }, 20000));
    ui->pump(50);
    EXPECT_FALSE(bar->isNetworkActivityShown());

    ASSERT_TRUE(ui->dragFrom(map.center() + QPointF(60, 100), QPointF(120, 150)));
    ui->pump(300);
    ASSERT_TRUE(bar->isNetworkActivityShown());
    auto clock = std::make_unique<ManualAnimationClock>();
    ASSERT_TRUE(ui->tap(picker->navigationItem()->leftBarButtonItem()->customView()));
    clock->advance(0.1);
    ASSERT_TRUE(picker) << "gone before it slid out";
    EXPECT_FALSE(bar->isNetworkActivityShown());
    clock->advance(0.5);
    clock.reset();
    EXPECT_TRUE(ui->pumpUntil([&] { return !nav->presentedViewController(); }));
    EXPECT_FALSE(bar->isNetworkActivityShown());
}

}  // namespace
