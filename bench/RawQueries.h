#pragma once

#include <QByteArray>
#include <QList>
#include <string>
#include <vector>

#include "Classes/Data/Model/PoiListItem.h"

struct sqlite3;
class Database;

// The app's line queries with the very same SQL, through the raw C interface: prepared, bound,
// stepped, every text column copied out, finalized. What the app's wrapper and records add on
// top of these is what the benchmark measures.
namespace RawQueries {

using Rows = std::vector<std::vector<std::string>>;

Rows selectLineWithLineName(sqlite3* db, const QByteArray& name);
// The stops of a line and its own row, in one read transaction.
Rows selectLineWithLineID(sqlite3* db, const QByteArray& lineId);

// The nearby search as a plain statement: every station scanned, each name's nearest stop
// picked by a subquery, the values formatted into the text. Through the same wrapper and
// records as the app's query.
QList<PoiListItem> nearbyPlain(Database& db, double lat, double lon);

}  // namespace RawQueries
