/*
 * Opens the line-at-station screen by passing the line id, station id and name to
 * Bus2StationViewController.
 */
#include "Classes/Bus/LineAtStation.h"

#include "Classes/Bus/Bus2StationViewController.h"

namespace LineAtStation {

ViewController* make(int lid, int sid, const QString& lineName)
{
    return Bus2StationViewController::initWithLid(lid, sid, lineName);
}

}  // namespace LineAtStation
