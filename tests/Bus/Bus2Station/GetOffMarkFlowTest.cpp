#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Platform/Core/testing/FakeLauncherBadge.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Bus/Bus2Station/ReminderTestSupport.h"
#include "tests/Services/AppScreensLaunchFixture.h"

namespace {

constexpr int kWaitMs = 20000;

// The whole app against the simulated city, the rider's way to a line: the station map around
// the rider, a line's row, the line at that station.
class GetOffMarkFlowTest : public AppScreensLaunchFixture {
protected:
    void TearDown() override
    {
        ui.reset();
        dismissAllAlerts();
        AppScreensLaunchFixture::TearDown();
    }

    const citysim::LineDirection& line() const { return sim->city().lines[0]; }
    const citysim::Stop& stop(int position) const { return sim->city().stops[line().stops[position]]; }
    QString stationName(int position) const { return sim->city().groups[stop(position).group].name; }

    // From the home screen, the rider standing beside the line's stop at `position`.
    Bus2StationViewController* openFromStationMap(int position)
    {
        delegate->viewDidGetLocatingUser(stop(position).lat + 0.0002, stop(position).lon);
        if (!ui->tap(ui->findByText(QStringLiteral("站点查询"))))
            return nullptr;
        MapStationSearchViewController* map = nullptr;
        if (!ui->pumpUntil(
                [&] {
                    map = dynamic_cast<MapStationSearchViewController*>(topScreen());
                    return map && map->curStation() && map->curStation()->name == stationName(position)
                        && !map->dataSource().isEmpty();
                },
                kWaitMs))
            return nullptr;
        int row = -1;
        for (int i = 0; i < map->dataSource().size() && row < 0; ++i) {
            const Dire* shown = map->dataSource()[i].getShowDire();
            // The map lists the line by either of its numberings.
            if (shown && (shown->lid == line().staticId || shown->lid == line().realtimeId)
                && shown->sid == stop(position).id)
                row = i;
        }
        if (row < 0)
            return nullptr;
        map->tableView()->scrollToRowAtIndexPath(IndexPath{0, row}, TableViewScrollPosition::Middle, false);
        ui->pump(50);
        if (!ui->tap(map->tableView()->cellForRowAtIndexPath(IndexPath{0, row})))
            return nullptr;
        Bus2StationViewController* screen = nullptr;
        ui->pumpUntil(
            [&] {
                screen = dynamic_cast<Bus2StationViewController*>(topScreen());
                return screen && !screen->estationFull().type.isEmpty();
            },
            kWaitMs);
        return screen && !screen->estationFull().type.isEmpty() ? screen : nullptr;
    }

    // Escape until the home screen is on top, every screen left behind gone.
    bool backHome(ViewController* home)
    {
        while (topScreen() != home) {
            QPointer<ViewController> top(topScreen());
            ui->pressKey(Qt::Key_Escape);
            if (!ui->pumpUntil(
                    [&] {
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                        return top.isNull();
                    },
                    kWaitMs))
                return false;
        }
        return true;
    }

    std::unique_ptr<UIDriver> ui;
    RecordedMedia media;
    FakeLauncherBadge badge;
    ScopedService<LauncherBadge> useBadge{badge};
};

}  // namespace

// The rider arms a get-off station, leaves the line, and the reminder fires on the way there.
// Whichever station the rider opens the line at next, nothing is circled as still to come.
TEST_F(GetOffMarkFlowTest, AReminderThatFiredWithTheLineClosedIsNotCircledWhenTheLineOpensAgain)
{
    kavriAppDelegate& app = launch();
    ui = std::make_unique<UIDriver>(app.window());
    ASSERT_TRUE(reachesHome());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return app.isNewDB(); }, 10000));
    app.setCurrentLocationCity(app.currenSelectedCityName());
    ViewController* home = topScreen();

    Bus2StationViewController* first = openFromStationMap(1);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(ui->tap(first->strip()->roadAtIndex(3)));
    ASSERT_TRUE(app.isOffStationArmed());
    ASSERT_EQ(app.offID(), stop(3).id);

    ASSERT_TRUE(backHome(home));
    EXPECT_EQ(app.delegate.get(), nullptr);  // no strip is left to hear of the arrival
    locations.last()->deliverFix(stop(3).lat, stop(3).lon);
    ASSERT_TRUE(ui->pumpUntil([&] {
        return ui->findByText(QStringLiteral("您设置的下车站:【%1】到了,请准备.").arg(stationName(3))) != nullptr;
    }));
    ASSERT_TRUE(ui->tap(ui->findByText(QStringLiteral("好的"))));
    EXPECT_FALSE(app.isOffStationArmed());

    // Further along the same line, and where it was armed.
    for (int position : {5, 1}) {
        SCOPED_TRACE(position);
        Bus2StationViewController* next = openFromStationMap(position);
        ASSERT_NE(next, nullptr);
        ui->pump(300);
        EXPECT_EQ(next->offStaId(), 0);
        EXPECT_EQ(next->estationFull().offSid, 0);
        EXPECT_EQ(next->strip()->offStaId(), 0);
        for (const StationStrip::Column& column : next->strip()->layout().columns)
            EXPECT_NE(column.marker, StationStrip::Marker::GetOff) << column.name.toStdString();
        ASSERT_TRUE(backHome(home));
    }
}
