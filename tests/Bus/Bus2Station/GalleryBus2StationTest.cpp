/*
 * Saves screenshots of the line-at-station screen in five states against the simulated city: buses
 * on the strip, the boarding reminder, the get-off choice, the line sheet and the tool popover.
 * Each test first finds a stop where the simulator's buses give the wanted state. It then opens
 * the screen there through show(), pumps the UI so the drawing settles, and saves a named picture.
 * TearDown dismisses every visible alert so one left by a test cannot cover the next.
 */
#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Classes/Bus/Bus2StationViewController.h"
#include "Platform/Core/ServiceSlot.h"
#include "tests/Bus/Bus2Station/ReminderTestSupport.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/ScrollView.h"
#include "tests/Bus/BusFixture.h"
#include "tools/citysim/BusMotion.h"

namespace {

class GalleryBus2Station : public BusFixture {
protected:
    void TearDown() override
    {
        dismissAllAlerts();
        BusFixture::TearDown();
    }

    // A stop of the line whose next bus is `gap` stops away, or -1.
    int stopWithBusAt(int lineIndex, int minGap, int maxGap) const
    {
        const citysim::LineDirection& l = line(lineIndex);
        const QList<citysim::BusState> buses = citysim::busesOnLine(sim->city(), l, sim->clock().now());
        // Scans from position 2 and returns the first stop that fits; stop numbers run one above
        // positions, so position p is asked about as p + 1. With 3..5, a stop whose next bus is 4
        // stops off is taken.
        for (int position = 2; position < l.stops.size(); ++position) {
            const int gap = citysim::nearestApproach(buses, position + 1).latest;
            if (gap >= minGap && gap <= maxGap)
                return position;
        }
        return -1;
    }

    Bus2StationViewController* show(int lineIndex, int position)
    {
        const citysim::LineDirection& l = line(lineIndex);
        // The screen is opened by stop id, so the position is mapped through the line's stop list.
        const int sid = sim->city().stops[l.stops[position]].id;
        auto* screen = Bus2StationViewController::initWithLid(l.staticId, sid, l.name);
        nav->pushViewController(screen, false);
        // Waits up to 5 s for the first answer to be drawn; EXPECT rather than ASSERT, so the
        // screen is returned even if it never fills.
        EXPECT_TRUE(ui->pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000));
        ui->pump(400);  // the toast of the boarding station fades, the strip settles
        return screen;
    }

    // sounds and notifications bind to members of media, so they must stay declared after it.
    RecordedMedia media;
    FakeSystemSounds& sounds = media.sounds;
    FakeLocalNotifications& notifications = media.notifications;
};

}  // namespace

TEST_F(GalleryBus2Station, StripWithBuses)
{
    const int position = stopWithBusAt(0, 3, 5);
    ASSERT_GE(position, 0);
    show(0, position);
    ui->pump(2200);
    ui->saveScreenshot(QStringLiteral("line_at_station"));
}

TEST_F(GalleryBus2Station, BoardingReminder)
{
    // A bus standing one stop before the rider's.
    int position = -1;
    // Moves the clock 2 s at a time, at most 600 steps, until some bus stands at a stop numbered
    // from 2 to the stop count; that number as a position is the stop just after the bus.
    for (int step = 0; step < 600 && position < 0; ++step) {
        for (const citysim::BusState& bus : citysim::busesOnLine(sim->city(), line(0), sim->clock().now())) {
            if (bus.stop && bus.sno >= 2 && bus.sno < line(0).stops.size())
                position = bus.sno;
        }
        if (position < 0)
            sim->clock().advance(2);
    }
    ASSERT_GE(position, 0);
    show(0, position);
    // The standing bus one stop away must have raised the boarding reminder before the picture is
    // taken.
    ASSERT_FALSE(AlertView::visibleAlertViews().isEmpty());
    ui->saveScreenshot(QStringLiteral("boarding_reminder"));
}

TEST_F(GalleryBus2Station, GetOffChoice)
{
    const int position = stopWithBusAt(0, 3, 5);
    ASSERT_GE(position, 0);
    Bus2StationViewController* screen = show(0, position);
    ui->pump(2200);
    Bus2StationSubViewController* strip = screen->strip();
    // Taps the road two stations past the boarding station to bring up the get-off choice.
    ASSERT_TRUE(ui->tap(strip->roadAtIndex(position + 2)));
    ui->pump(300);
    ui->saveScreenshot(QStringLiteral("get_off_choice"));
}

TEST_F(GalleryBus2Station, LineSheet)
{
    int lineIndex = -1;
    Bus2StationViewController* screen = nullptr;
    // Tries up to six lines at position 3 and keeps the first whose answer lists passing lines,
    // which the sheet needs.
    for (int i = 0; i < 6 && lineIndex < 0; ++i) {
        moveToAQuietMoment(i, 3);  // no boarding reminder over the sheet
        screen = show(i, 3);
        if (!screen->estationFull().linePassArray.isEmpty())
            lineIndex = i;
    }
    ASSERT_GE(lineIndex, 0);
    ui->pump(2200);
    // The title button opens the line sheet.
    ASSERT_TRUE(ui->tap(screen->titleButton(BaseTitleClickableViewController::kTitleButtonTag)));
    ui->pump(400);
    ui->saveScreenshot(QStringLiteral("line_sheet"));
}

TEST_F(GalleryBus2Station, ToolPopover)
{
    const int position = stopWithBusAt(0, 3, 5);
    ASSERT_GE(position, 0);
    Bus2StationViewController* screen = show(0, position);
    ui->pump(2200);
    // Opens the tool popover, checked on the next lines before the picture.
    screen->pullDwonAction();
    ui->pump(400);
    ASSERT_NE(screen->popoverController(), nullptr);
    ui->saveScreenshot(QStringLiteral("tool_popover"));
}
