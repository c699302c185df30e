/*
 * Takes gallery screenshots of the bus screens, each filled from the simulated city's lines and
 * stops. Every test first seeds user data, either saved journeys, line history and favourites
 * through FMDBUserData or settings through UserDefaults. It then puts a screen on the navigation
 * stack and pumps the event loop so the screen lays out and loads. Last, it saves a named picture.
 * The helpers turn a line index and a stop position into a station name by going from stop to its
 * group to the group's name.
 */
#include "Classes/Bus/Bus2StationSettingDetailViewController.h"
#include "Classes/Bus/Bus2StationSettingViewController.h"
#include "Classes/Bus/LineCollViewController.h"
#include "Classes/Bus/LineSearchInputViewController.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Services/SettingViewController.h"
#include "tests/Bus/BusFixture.h"

namespace {

// Pictures of the home screen and the line road, filled from the simulated city.
class GalleryBus : public BusFixture {
protected:
    // Name of the group holding the line's last stop, saved as the direction text beside history
    // and favourites.
    QString terminusOf(int index) const
    {
        const citysim::City& c = sim->city();
        return c.groups[c.stops[line(index).stops.last()].group].name;
    }
    // The same lookup for stop position `stop` of line `index`; the position must lie within that
    // line's stops.
    QString stationName(int index, int stop) const
    {
        const citysim::City& c = sim->city();
        return c.groups[c.stops[line(index).stops[stop]].group].name;
    }
    // Replaces the whole stack, so `screen` is the root with no back button, then gives it 300 ms
    // to lay out before the picture.
    void show(ViewController* screen)
    {
        nav->setViewControllers({screen}, false);
        ui->pump(300);
    }
};

TEST_F(GalleryBus, Home)
{
    FMDBUserData db;
    for (int i = 0; i < 3; ++i) {
        TransferPoi from;
        from.setType(TransferPoi::BusStation);
        from.name = stationName(i, 0);
        TransferPoi to;
        to.setType(TransferPoi::BusStation);
        to.name = stationName(i + 3, 2);
        db.saveTransferHistoryWithFromStation(from, to);
    }
    show(new TransferSearchViewController());
    ui->saveScreenshot(QStringLiteral("home"));
}

TEST_F(GalleryBus, LineSearchWithHistory)
{
    FMDBUserData db;
    // Four lines saved one after another, each with its static id as text and its terminus.
    for (int i : {6, 4, 2, 0})
        db.saveLineHistoryWithLineName(line(i).name, QString::number(line(i).staticId), terminusOf(i));
    nav->pushViewController(new LineSearchInputViewController(), false);
    ui->pump(300);
    ui->saveScreenshot(QStringLiteral("line_search_history"));
}

TEST_F(GalleryBus, LineScreenWithBuses)
{
    FMDBUserData().saveLineCollectionWithLineName(line(0).name, line(0).realtimeId, terminusOf(0));
    sim->clock().setTimeOfDay(7 * 3600 + 50 * 60);
    auto* screen = StaSelectViewController::initWithLid(line(0).staticId, 24.88, 118.68, line(0).name);
    nav->pushViewController(screen, false);
    // Up to 5 s for the line's data to arrive (a non-empty type), then 100 ms more for the table
    // to draw.
    ASSERT_TRUE(ui->pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000));
    ui->pump(100);
    ui->saveScreenshot(QStringLiteral("line_screen"));
}

TEST_F(GalleryBus, LineChooser)
{
    // A keyword instead of a line id; the test waits until the chooser exists, then pumps 600 ms,
    // longer than elsewhere, before the picture.
    auto* screen = StaSelectViewController::initWithKeyword(QStringLiteral("路"), 0, 0);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->lineChooser() != nullptr; }, 5000));
    ui->pump(600);
    ui->saveScreenshot(QStringLiteral("line_chooser"));
}

TEST_F(GalleryBus, SettingsScreens)
{
    // Written before any settings screen is built, so each screen reads these values when it
    // opens.
    UserDefaults::standard().setInteger(QStringLiteral("refresh_time"), 1);
    UserDefaults::standard().setInteger(QStringLiteral("notify"), 1);
    nav->pushViewController(new SettingViewController(), false);
    ui->pump(200);
    ui->saveScreenshot(QStringLiteral("settings"));
    nav->pushViewController(new Bus2StationSettingViewController(), false);
    ui->pump(200);
    ui->saveScreenshot(QStringLiteral("realtime_settings"));
    nav->pushViewController(Bus2StationSettingDetailViewController::initWithSettingIndex(1), false);
    ui->pump(200);
    ui->saveScreenshot(QStringLiteral("realtime_setting_choice"));
}

TEST_F(GalleryBus, FavouriteLines)
{
    FMDBUserData db;
    for (int i : {5, 3, 1, 0})
        db.saveLineCollectionWithLineName(line(i).name, line(i).realtimeId, terminusOf(i));
    nav->pushViewController(new LineCollViewController(), false);
    ui->pump(200);
    ui->saveScreenshot(QStringLiteral("favourite_lines"));
    // Every saved favourite is deleted by line id, and a fresh screen is pushed so the second
    // picture shows the empty list.
    for (const LineCollection& l : db.getAllCollection())
        db.deleteCollectionWithLid(l.lineId);
    nav->pushViewController(new LineCollViewController(), false);
    ui->pump(200);
    ui->saveScreenshot(QStringLiteral("favourite_lines_empty"));
}

}  // namespace
