/*
 * Collects a line's stations one at a time, in the order the calls come.
 */
#include "Classes/Data/Model/StationTypePosWithLineMsg.h"

void StationTypePosWithLineMsg::initWithStationTypePos(const StationTypePos& station)
{
    stations.append(station);
}
