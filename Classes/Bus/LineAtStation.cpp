#include "Classes/Bus/LineAtStation.h"

#include "Classes/Bus/StaSelectViewController.h"

namespace LineAtStation {

ViewController* make(int lid, int sid, const QString& lineName)
{
    return StaSelectViewController::initWithLid(lid, sid, lineName);
}

}  // namespace LineAtStation
