#pragma once

#include <QString>
#include <QUrl>

// The requests of the line-at-station screen that the line screen does not send.
namespace Bus2StationRules {

// "latestio.json?lid=%d&sid=&pos=%f,%f&detail=": a line near a position, longitude first.
QUrl lineAndPositionUrl(const QString& base, int lid, double lon, double lat);

}  // namespace Bus2StationRules
