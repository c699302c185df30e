#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <memory>

#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/MapStationSearchViewController.h"
#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/Timer.h"
#include "Platform/Core/testing/FakeLauncherBadge.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/testing/UIDriver.h"
#include "tests/Bus/Bus2Station/ReminderTestSupport.h"
#include "tests/Services/AppScreensLaunchFixture.h"
#include "tools/citysim/BusMotion.h"

// The whole app against the simulated city, sounds and notifications recorded, and the rider's
// way to a line at a station: the station map around the rider, a line's row, the line at that
// station. The simulator's buses can be held still and moved on by the test.
class LineAtStationFixture : public AppScreensLaunchFixture {
protected:
    // These flows cross threads and the simulator; a loaded machine can take seconds where a
    // quiet one takes milliseconds. A wait ends as soon as it holds.
    static constexpr int kWaitMs = 20000;

    void TearDown() override
    {
        ui.reset();
        dismissAllAlerts();
        kavriAppDelegate::setKeepAliveIntervalForTesting(0);
        AppScreensLaunchFixture::TearDown();
    }

    // Launched, at the home screen with the city's static data in, the rider located in the city.
    kavriAppDelegate& launchAtHome()
    {
        kavriAppDelegate& app = launch();
        ui = std::make_unique<UIDriver>(app.window());
        EXPECT_TRUE(reachesHome());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return app.isNewDB(); }, 10000));
        app.setCurrentLocationCity(app.currenSelectedCityName());
        return app;
    }

    const citysim::LineDirection& line(int index = 0) const { return sim->city().lines[index]; }
    int stopId(int lineIndex, int position) const { return sim->city().stops[line(lineIndex).stops[position]].id; }
    const citysim::Stop& stop(int position) const { return sim->city().stops[line().stops[position]]; }
    QString stationName(int position) const { return sim->city().groups[stop(position).group].name; }

    // From the home screen, the rider standing beside the first line's stop at `position`.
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

    // The buses stand still at a known moment of a weekday morning, when every day line runs,
    // and move only when the test moves them.
    void freezeClock() const
    {
        sim->clock().setSpeed(0);
        sim->clock().setTimeOfDay(8 * 3600 + 30 * 60);
    }

    // A stop of the line that the next bus is at least `gap` stops from, with one coming.
    int stopWithBusAtLeast(int lineIndex, int gap) const
    {
        const citysim::LineDirection& l = line(lineIndex);
        const QList<citysim::BusState> buses = citysim::busesOnLine(sim->city(), l, sim->clock().now());
        for (int position = gap; position < l.stops.size(); ++position) {
            const citysim::Approach next = citysim::nearestApproach(buses, position + 1);
            if (next.latest >= gap && next.latest <= gap + 2)
                return position;
        }
        return -1;
    }

    // The buses of a line as (stop number, standing, metres to the next stop): those the
    // simulator runs now, or those the screen last drew.
    QList<QList<int>> busesNow(int lineIndex) const
    {
        QList<QList<int>> buses;
        for (const citysim::BusState& bus : citysim::busesOnLine(sim->city(), line(lineIndex), sim->clock().now()))
            buses.append({bus.sno, bus.stop ? 1 : 0, bus.metresToNext});
        return buses;
    }
    static QList<QList<int>> busesShown(Bus2StationViewController* screen)
    {
        QList<QList<int>> buses;
        for (const Status& status : screen->estationFull().statusArray)
            buses.append({status.sno, status.stop, status.Vehicles.value(0).dis});
        return buses;
    }

    // Moves the buses on and waits until the screen has drawn them where they are now, refreshed
    // by hand (`byHand`) or by the background keep-alive.
    bool refreshAfter(Bus2StationViewController* screen, int lineIndex, int seconds, bool byHand = true)
    {
        sim->clock().advance(seconds);
        const QList<QList<int>> expected = busesNow(lineIndex);
        return TestSupport::waitUntil(
            [&] {
                if (busesShown(screen) == expected)
                    return true;
                if (Timer* timer = screen->refreshTimer(); timer && byHand)
                    timer->fire();
                return false;
            },
            kWaitMs);
    }

    std::unique_ptr<UIDriver> ui;
    RecordedMedia media;
    FakeSystemSounds& sounds = media.sounds;
    FakeLocalNotifications& notifications = media.notifications;
    FakeLauncherBadge badge;
    ScopedService<LauncherBadge> useBadge{badge};
};
