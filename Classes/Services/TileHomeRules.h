#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

#include "Classes/Data/Model/HomeCell.h"
#include "Classes/Data/Model/Poi.h"

namespace TileHomeRules {

// Line search (big), station map (small), journey search (big, a picture only).
QList<HomeCell> builtInTiles();

// Where the tiles of one page go, in the 320 x 568 design space, relative to the page's left
// edge: eight slots, row r at r x 107, a big slot (150 x 102) and a small one (72 x 102) 155
// points right of it. Big tiles fill the big slots from the top (four at most); small tiles
// then fill the empty slots in order, two side by side in a big slot. A tile without a slot is
// left out (no rectangle).
QList<std::optional<QRectF>> tileFrames(const QList<HomeCell>& page);

// The view tag of a tile: 100 x (page + 1) + its index in the page; and back.
int tagOf(int page, int index);
int pageOfTag(int tag);
int indexOfTag(int tag);

// The nearest-station bar: shown for a first station less than 2 km away, with the distance in
// whole metres.
struct NearestBar {
    QString stationName;
    int metres = 0;
    QString text() const;  // "您距最近站<name>约<metres>米"
};
std::optional<NearestBar> nearestBar(const Poi& nearby);

// What a tile's tap may open outside the app. A web page: http(s) with a host only. A phone
// call: "tel://<number>" for a number of digits and "+-*#" only. Another app: "<scheme>://"
// for a plain scheme token only. Each is empty when refused.
QString webUrl(const QString& text);
QString telUrl(const QString& number);
QString appUrl(const QString& scheme);

}  // namespace TileHomeRules
