/*
 * Sets the kind of a journey end point. Only the rider's own position changes anything beyond the
 * kind: it fills in the fixed name and the current coordinates as shortest-form texts.
 */
#include "Classes/Data/Model/TransferPoi.h"

#include <QLocale>

#include "Classes/Data/DataContext.h"

namespace {

// Gives the shortest text that reads back as the same double; for example 120.15 becomes "120.15",
// not a fixed count of decimals.
QString coordinateText(double degrees)
{
    return QString::number(degrees, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

void TransferPoi::setType(int type)
{
    _type = type;
    if (type == MyPosition) {
        name = QStringLiteral("我的位置");
        // The position is read once, when setType is called; a later move does not update pos.
        // Longitude comes first, matching the [longitude, latitude] order.
        pos = QStringList{coordinateText(DataContext::currentLon()), coordinateText(DataContext::currentLat())};
    }
}
