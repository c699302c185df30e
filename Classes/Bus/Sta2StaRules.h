#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "Classes/Data/Model/LineIntervalStatusFull.h"
#include "Classes/Data/Model/TransferPoi.h"

// The rules of the journey screens: which station names a journey search sends, its request,
// and how a plan's lines are written.
namespace Sta2StaRules {

// The name of the station nearest to a position, none when no station is near.
using NearestStation = std::function<std::optional<QString>(double lat, double lon)>;

struct NamesToSend {
    enum Problem { None, NoOwnPosition, NoNearStation };
    QString from;
    QString to;
    Problem problem = None;
};

// A point that stands for a place has a position with two elements, neither 0 nor 1 (the
// values of "no fix").
bool hasUsablePosition(const TransferPoi& poi);

// The names a search sends: a station, or a point whose position has fewer than two elements,
// by its name; any other point by the name of its nearest station. The rider's own position
// without a fix, or a point with no station near it, gives a problem and no names.
NamesToSend namesToSend(const TransferPoi& start, const TransferPoi& end, const NearestStation& nearest);

// "search/switch.json?from=..&to=..&count=50", each name encoded on its own.
QUrl searchUrl(const QString& base, const QString& from, const QString& to, int count = 50);

// The line names joined by "\", with an optional prefix and suffix.
QString getAllLineNameWith(const QList<LineIntervalStatusFull>& lines, const QString& preStr = QString(),
                           const QString& sufStr = QString());

}  // namespace Sta2StaRules
