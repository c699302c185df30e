/*
 * Parses a line through a station with its directions, picks the shown direction by index, and
 * orders lines so that those with a favourite direction come first.
 */
#include "Classes/Data/Model/LineInSta.h"

#include <algorithm>

#include "Classes/Data/Json.h"

using namespace Qt::Literals::StringLiterals;

LineInSta LineInSta::initWithDictionary(const QJsonObject& dic)
{
    LineInSta line;
    line.name = Json::text(dic, "name"_L1);
    line.type = Json::text(dic, "type"_L1);
    line.dire = Json::records<Dire>(dic, "dire"_L1);
    return line;
}

const Dire* LineInSta::getShowDire() const
{
    // A bad index yields nullptr rather than an out-of-range access, so callers must check the
    // result.
    if (curDirect < 0 || curDirect >= dire.size())
        return nullptr;
    return &dire[curDirect];
}

Dire* LineInSta::getShowDire()
{
    if (curDirect < 0 || curDirect >= dire.size())
        return nullptr;
    return &dire[curDirect];
}

bool LineInSta::toggleDirect()
{
    // One-way lines, and lines with more than two directions, are left as they are.
    if (dire.size() != 2)
        return false;
    // 0 becomes 1 and 1 becomes 0; any other value also becomes 0.
    curDirect = curDirect == 0 ? 1 : 0;
    return true;
}

bool LineInSta::isFav(const QList<Dire>& dires)
{
    return std::any_of(dires.begin(), dires.end(), [](const Dire& d) { return d.isFav; });
}

int LineInSta::compare(const LineInSta& other) const
{
    const bool mine = isFav(dire);
    const bool theirs = isFav(other.dire);
    if (mine && !theirs)
        return -1;
    if (theirs && !mine)
        return 1;
    // Both or neither favourite gives 0, so the stable sort keeps those lines in order.
    return 0;
}

void LineInSta::sortByFavourite(QList<LineInSta>& lines)
{
    // The lambda is true only when a has a favourite direction and b has none.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const LineInSta& a, const LineInSta& b) { return a.compare(b) < 0; });
}
