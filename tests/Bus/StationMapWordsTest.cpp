// The station map as a rider who cannot see it meets it: its picture buttons, its pins and its
// rows, read and pressed through QAccessible alone.

#include <QAccessible>
#include <functional>

#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/LineCollViewController.h"
#include "Classes/Bus/StationSearchInputViewController.h"
#include "Classes/Bus/TransferSearchViewController.h"
#include "Platform/Map/AnnotationView.h"
#include "Platform/Map/MapView.h"
#include "tests/Bus/StationMapFixture.h"
#include "tests/support/ReaderTable.h"

namespace {

class StationMapWords : public StationMapTest {
protected:
    template <class Screen>
    Screen* top() const
    {
        return qobject_cast<Screen*>(nav->topViewController());
    }
};

}  // namespace

TEST_F(StationMapWords, ButtonsPinsAndRowsSayWhatTheirPicturesShowAndPressAsATap)
{
    MapStationSearchViewController* screen = openNear(line(0).stops[3]);
    ASSERT_TRUE(waitForRows(screen));
    // A row whose next bus is some stops away.
    int row = -1;
    ASSERT_TRUE(ui->pumpUntil(
        [&] {
            for (int i = 0; i < screen->dataSource().size() && row < 0; ++i)
                if (const Dire* shown = screen->dataSource()[i].getShowDire(); shown && shown->latest >= 1)
                    row = i;
            return row >= 0;
        },
        5000));
    const LineInSta line = screen->dataSource()[row];
    const Dire shown = *line.getShowDire();
    const QString station = screen->curStation()->name;
    // Far out enough that the stations around are in sight, each pin with its name.
    screen->mapView()->setZoomLevel(15);
    ui->pump(300);
    // A pin in sight, of another station.
    QString neighbour;
    for (const auto& pin : screen->mapView()->annotations()) {
        AnnotationView* view = screen->mapView()->viewForAnnotation(pin.get());
        if (neighbour.isEmpty() && pin->title != station && view && UIDriver::isShown(view)
            && window->bounds().contains(UIDriver::frameInWindow(view).center()))
            neighbour = pin->title;
    }
    ASSERT_FALSE(neighbour.isEmpty()) << ReaderTable::allNames(window.get()).toStdString();

    const QList<ReaderTable::Row> rows{
        {QStringLiteral("%1 开往 %2，距离%3站，首末班：%4--%5")
             .arg(line.name, shown.to)
             .arg(shown.latest)
             .arg(shown.firstTime, shown.lastTime),
         QAccessible::ListItem,
         [&] {
             auto* opened = top<Bus2StationViewController>();
             return opened && opened->lid() == shown.lid && opened->sid() == shown.sid;
         }},
        {QStringLiteral("搜索"), QAccessible::Button,
         [&] { return top<StationSearchInputViewController>() != nullptr; }},
        {QStringLiteral("收藏"), QAccessible::Button, [&] { return top<LineCollViewController>() != nullptr; }},
        {QStringLiteral("定位"), QAccessible::Button, nullptr},
        {QStringLiteral("从这出发"), QAccessible::Button,
         [&] {
             auto* home = top<TransferSearchViewController>();
             return home && home->poiStart && home->poiStart->name == station;
         }},
        {QStringLiteral("到这去"), QAccessible::Button,
         [&] {
             auto* home = top<TransferSearchViewController>();
             return home && home->poiEnd && home->poiEnd->name == station;
         }},
        // A pin is its station: pressed, it is the station the list shows.
        {neighbour, QAccessible::Button, [&] { return screen->curStation()->name == neighbour; }},
    };
    ReaderTable::check(*ui, window.get(), rows, [&] {
        nav->popToViewController(screen, false);
        ui->pump(300);
    });
}
