#include "Classes/Bus/Bus2StationSubViewController.h"
#include "tests/Bus/Bus2Station/LineAtStationFixture.h"
#include "tests/support/ReaderTable.h"

namespace {

using GetOffMarkFlowTest = LineAtStationFixture;

}  // namespace

// The rider arms a get-off station, leaves the line, and the reminder fires on the way there.
// Whichever station the rider opens the line at next, nothing is circled as still to come.
TEST_F(GetOffMarkFlowTest, AReminderThatFiredWithTheLineClosedIsNotCircledWhenTheLineOpensAgain)
{
    kavriAppDelegate& app = launchAtHome();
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

// The same road with a screen reader alone: the station map from home, the line's row, the road
// of the get-off station, all pressed through QAccessible; the reminder comes as an alert that is
// read at once, and its button answers it.
TEST_F(GetOffMarkFlowTest, AReaderMarksTheGetOffStationAndHearsTheReminderAtOnce)
{
    kavriAppDelegate& app = launchAtHome();
    Window* window = app.window();
    const auto press = [&](const QString& words) {
        return AccessibilityProbe::press(AccessibilityProbe(window).findStartingWith(words));
    };
    delegate->viewDidGetLocatingUser(stop(1).lat + 0.0002, stop(1).lon);
    ASSERT_TRUE(press(QStringLiteral("站点查询"))) << ReaderTable::allNames(window).toStdString();
    const citysim::Stop& last = sim->city().stops[line().stops.last()];
    const QString row = QStringLiteral("%1 开往 %2，").arg(line().name, sim->city().groups[last.group].name);
    ASSERT_TRUE(ui->pumpUntil([&] { return AccessibilityProbe(window).findStartingWith(row) != nullptr; }, kWaitMs))
        << ReaderTable::allNames(window).toStdString();
    ASSERT_TRUE(press(row));
    Bus2StationViewController* screen = nullptr;
    ASSERT_TRUE(ui->pumpUntil(
        [&] {
            screen = dynamic_cast<Bus2StationViewController*>(topScreen());
            return screen && !screen->estationFull().type.isEmpty();
        },
        kWaitMs));
    ui->pump(300);
    ASSERT_TRUE(press(QStringLiteral("04 %1 下车提醒").arg(stationName(3))))
        << ReaderTable::allNames(window).toStdString();
    ASSERT_EQ(app.offID(), stop(3).id);

    const ReaderTable::Listener heard;
    locations.last()->deliverFix(stop(3).lat, stop(3).lon);
    ASSERT_TRUE(ui->pumpUntil(
        [&] { return heard.told(QAccessible::Alert, QAccessible::AlertMessage, QStringLiteral("到站提醒")); },
        kWaitMs));
    ASSERT_TRUE(press(QStringLiteral("好的")));
    ui->pump(50);
    EXPECT_FALSE(app.isOffStationArmed());
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());
}
