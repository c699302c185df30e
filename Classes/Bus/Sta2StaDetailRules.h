#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include "Classes/Data/Model/Extend.h"
#include "Classes/Data/Model/LineIntervalStatusFull.h"

// The rules of a plan's detail: the layout codes 101 to 108, the rows each shows, the request,
// and the texts of its rows.
namespace Sta2StaDetailRules {

// The codes: 101 direct and 102 with a transfer, between stations; with a walk at the start
// 103/104, at the end 105/106, at both 107/108. 0 until the plan has come.
enum Code { None = 0, Direct = 101, Transfer = 102 };

enum class RowKind { Board, Lines1, TransferStation, Lines2, Alight, WalkToStation, StationToWalk, StartWalk, EndWalk };

// The sections of a code, in order; none for any other code.
QList<RowKind> sectionsFor(int code);
// The rows of a section: the number of alternative lines for a line section, two for a walk,
// one otherwise.
int rowsIn(RowKind kind, int lines1, int lines2);
// The code once a walking answer has come: 101 and 102 gain the walks of the ends that are not
// stations; other codes stay.
int codeAfterWalk(int code, bool startIsStation, bool endIsStation);

// "switch.json?from=..&to=..&id=..&detail=" (without "&detail=" when not full), each value
// encoded on its own.
QUrl detailUrl(const QString& base, const QString& from, const QString& to, const QString& id, bool full = true);

// "步行%d米" in whole metres, or "获取中" while the distance is unknown.
QString walkingText(double metres);
// Passes "途经%d站".
QString statusText(int interval);

QString stationName(int stationId, const QList<StationTypePos>& stations);
QString lineName(int lid, const QList<LineInExtend>& lines);
// The `to` of the last extend line with that id; empty when none.
QString lineTerminus(int lid, const QList<LineInExtend>& lines);

// The lines of a leg for the share text: each name, with ",距离%d站" when its nearest bus is
// known (latest not negative), separated by ",".
QString allLineNames(const QList<LineIntervalStatusFull>& lines);
// The journey as a text to share, ending with `trailer`: "从【..】到【..】直达: 【..】。" for a
// direct plan, "从【..】到【..】换乘:乘坐【..】到达 【..】 转乘【..】到达【..】。" with a transfer.
QString directShareText(const QString& from, const QString& to, const QList<LineIntervalStatusFull>& lines,
                        const QString& trailer);
QString transferShareText(const QString& from, const QString& to, const QList<LineIntervalStatusFull>& lines1,
                          const QString& switchStation, const QList<LineIntervalStatusFull>& lines2,
                          const QString& trailer);

// The walk a tapped row opens on the map: the start walk's second row, the end walk's first.
enum class WalkLeg { None, Start, End };
WalkLeg walkLegOfRow(int code, int section, int row);

}  // namespace Sta2StaDetailRules
