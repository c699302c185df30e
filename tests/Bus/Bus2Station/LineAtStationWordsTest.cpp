// The line at a station as a rider who cannot see it meets it: the words of its header, its
// picture buttons and each station of the strip, read and pressed through QAccessible alone.

#include <QAccessible>
#include <QRegularExpression>
#include <functional>

#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Services/SettingViewController.h"
#include "Platform/UI/NavigationController.h"
#include "tests/Bus/Bus2Station/ReminderTestSupport.h"
#include "tests/Bus/BusFixture.h"
#include "tests/support/ReaderTable.h"
#include "tools/citysim/BusMotion.h"

namespace {

class LineAtStationWords : public BusFixture {
protected:
    void TearDown() override
    {
        dismissAllAlerts();
        BusFixture::TearDown();
    }

    QString stationName(int position) const
    {
        const citysim::City& c = sim->city();
        return c.groups[c.stops[line(0).stops[position]].group].name;
    }
    int stationId(int position) const { return sim->city().stops[line(0).stops[position]].id; }

    // A stop of the first line whose next bus is 3 to 5 stops away: no boarding reminder covers it.
    int quietStop() const
    {
        const QList<citysim::BusState> buses = citysim::busesOnLine(sim->city(), line(0), sim->clock().now());
        for (int position = 2; position < line(0).stops.size() - 3; ++position) {
            const int gap = citysim::nearestApproach(buses, position + 1).latest;
            if (gap >= 3 && gap <= 5)
                return position;
        }
        return -1;
    }

    Bus2StationViewController* show(int position)
    {
        auto* screen = Bus2StationViewController::initWithLid(line(0).staticId, stationId(position), line(0).name);
        nav->pushViewController(screen, false);
        EXPECT_TRUE(ui->pumpUntil([&] { return !screen->estationFull().type.isEmpty(); }, 5000));
        ui->pump(400);
        return screen;
    }

    AccessibilityProbe probe() const { return AccessibilityProbe(window.get()); }

    RecordedMedia media;
};

}  // namespace

TEST_F(LineAtStationWords, TheHeaderTheButtonsAndEachStationSayWhatTheirPicturesShowAndPressAsATap)
{
    const int position = quietStop();
    ASSERT_GE(position, 0);
    Bus2StationViewController* screen = show(position);
    Bus2StationSubViewController* strip = screen->strip();
    const QList<StationStrip::Column>& columns = strip->layout().columns;
    ASSERT_GT(columns.size(), position + 2);
    // A station with a bus at it or on its way on.
    int withBus = -1;
    for (int i = 0; i < columns.size() && withBus < 0; ++i)
        if (i != position && i != position - 1 && i != position + 2
            && (columns[i].hasStandingBus || columns[i].hasRunningBus))
            withBus = i;
    ASSERT_GE(withBus, 0);
    const StationStrip::Column& bus = columns[withBus];
    const QString busWords = bus.hasStandingBus ? QStringLiteral("%1辆到达").arg(bus.standingCount)
                                                : QStringLiteral("%1辆开往").arg(bus.runningCount);
    const int getOff = position + 2;
    const int opposite = screen->estationFull().oppsite.lid;
    ASSERT_NE(opposite, 0);

    const ReaderTable::Listener heard;
    const QList<ReaderTable::Row> rows{
        {QStringLiteral("%1 开往 %2，最近一辆:%3")
             .arg(line(0).name, stationName(line(0).stops.size() - 1), screen->nearestBus()),
         QAccessible::Heading},
        {QStringLiteral("%1，上车站点").arg(stationName(position)), QAccessible::Button},
        {QStringLiteral("%1，%2").arg(bus.name, busWords), QAccessible::Button},
        {QStringLiteral("%1 %2 下车提醒").arg(columns[getOff].number, stationName(getOff)), QAccessible::Button,
         [&] { return strip->offStaId() == stationId(getOff); }},
        // Marked, the road and its station say so.
        {QStringLiteral("%1 %2 下车提醒，已设置").arg(columns[getOff].number, stationName(getOff)), QAccessible::Button,
         nullptr, true},
        {QStringLiteral("%1，下车站点").arg(stationName(getOff)), QAccessible::Button},
        // A station's name makes it the boarding station.
        {stationName(position - 1), QAccessible::Button, [&] { return screen->sid() == stationId(position - 1); }},
        {QStringLiteral("收藏"), QAccessible::Button,
         [&] { return FMDBUserData().isCollectedWithIntLid(screen->lid()); }},
        {QStringLiteral("取消收藏"), QAccessible::Button, nullptr, true},
        {QStringLiteral("设置"), QAccessible::Button,
         [&] { return qobject_cast<SettingViewController*>(nav->topViewController()) != nullptr; }},
        {QStringLiteral("返回"), QAccessible::Button},
        {QStringLiteral("换向"), QAccessible::Button, [&] { return screen->lid() == opposite; }},
    };
    ReaderTable::check(*ui, window.get(), rows, [&] {
        if (nav->topViewController() != screen) {
            nav->popToViewController(screen, false);
            ui->pump(300);
        }
    });
    // A reader meets the strip station by station, each road before its name, whatever the
    // names' lengths.
    QStringList order;
    for (QAccessibleInterface* node : probe().nodes())
        order << node->text(QAccessible::Name);
    qsizetype last = -1;
    for (const StationStrip::Column& column : screen->strip()->layout().columns) {
        const qsizetype road = order.indexOf(QStringLiteral("%1 %2 下车提醒").arg(column.number, column.name));
        const qsizetype name = order.indexOf(QRegularExpression(QStringLiteral("^%1(，.*)?$").arg(column.name)));
        EXPECT_LT(last, road) << column.name.toStdString();
        EXPECT_LT(road, name) << column.name.toStdString();
        last = name;
    }
    // The star's words changed while it showed: a listening reader heard them.
    EXPECT_TRUE(heard.told(QAccessible::NameChanged, QAccessible::Button, QStringLiteral("取消收藏")));
}

// As the buses move, the header's sentence and the stations' buses are told again; the boarding
// reminder comes as an alert that is read at once.
TEST_F(LineAtStationWords, MovingBusesAreToldAndTheBoardingReminderIsReadAtOnce)
{
    const int position = quietStop();
    ASSERT_GE(position, 0);
    Bus2StationViewController* screen = show(position);
    QAccessibleInterface* headerNode = probe().findStartingWith(line(0).name + QStringLiteral(" 开往"));
    ASSERT_TRUE(headerNode);
    const QString header = headerNode->text(QAccessible::Name);
    const ReaderTable::Listener heard;
    for (int step = 0; step < 120 && boardingReminders().isEmpty(); ++step) {
        sim->clock().advance(15);
        const int asked = int(requests("latestio.json").size());
        screen->refreshTimer()->fire();
        ASSERT_TRUE(ui->pumpUntil([&] { return requests("latestio.json").size() > asked; }, 5000));
        ui->pump(100);
    }
    ASSERT_FALSE(boardingReminders().isEmpty());
    EXPECT_TRUE(
        heard.told(QAccessible::NameChanged, QAccessible::Heading, line(0).name + QStringLiteral(" 开往"), header));
    EXPECT_TRUE(
        heard.told(QAccessible::NameChanged, QAccessible::Button, stationName(position - 1) + QStringLiteral("，")));
    EXPECT_TRUE(heard.told(QAccessible::Alert, QAccessible::AlertMessage, QStringLiteral("到站提醒")));
}

// A line asked for by a name that several lines share: the chooser over the screen is all a
// reader reaches while it shows, told at once, and its rows and 确定 press as taps.
TEST_F(LineAtStationWords, TheLineChooserIsADialogReadAtOnce)
{
    const ReaderTable::Listener heard;
    auto* screen = Bus2StationViewController::initWithKeyword(QStringLiteral("路"), 0, 0);
    nav->pushViewController(screen, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->lineChooser() != nullptr; }, 5000));
    ui->pump(600);
    const QStringList names = screen->lineChooser()->dataArray();
    ASSERT_GE(names.size(), 2);
    EXPECT_TRUE(heard.told(QAccessible::Alert, QAccessible::Dialog, QString()));
    EXPECT_EQ(probe().find(QStringLiteral("返回")), nullptr);  // the screen under it is out of reach
    ASSERT_TRUE(AccessibilityProbe::press(probe().find(names[1], QAccessible::ListItem)));
    ui->pump(50);
    EXPECT_EQ(screen->lineChooser()->currentIndex(), 1);
    ASSERT_TRUE(AccessibilityProbe::press(probe().find(QStringLiteral("确定"), QAccessible::Button)));
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->keyword() == names[1]; }, 5000));
    EXPECT_TRUE(probe().find(QStringLiteral("返回")));
}
