/*
 * Keeps the city's lookup tables and its lazily built derived data. index() fills hashes from ids
 * and names to list positions, plus a per-group list of lines, and the lookup methods only read
 * these. The static document with its MD5, and the geography, are each built once on first request
 * under std::call_once. The caches sit behind shared_ptr, so copies of a City share them. Also
 * formats minutes as clock text and measures great-circle distances.
 */
#include "tools/citysim/City.h"

#include <QSet>

#include <cmath>

#include "Platform/Crypto/Crypto.h"
#include "tools/citysim/Geography.h"
#include "tools/citysim/StaticDocument.h"

namespace citysim {

namespace {
QString clockText(int minute)
{
    // Wraps into one day, negatives included: 1740 (a night line's end) gives 300, shown as 05:00,
    // and -30 gives 1410, shown as 23:30.
    const int m = ((minute % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}
// Returned by reference for an out-of-range group, so the reference stays valid after the call.
const QList<int> kNoLines;
}  // namespace

QString LineDirection::firstTime() const
{
    return clockText(firstMinute);
}
QString LineDirection::lastTime() const
{
    return clockText(lastMinute);
}

QString lineNamesDescription(const City& city, int most)
{
    QStringList names;
    QSet<QString> seen;
    int example = 0;
    for (const LineDirection& line : city.lines) {
        if (seen.contains(line.name))
            continue;
        seen.insert(line.name);
        if (example == 0)
            example = line.lineNumber();
        if (names.size() < most)
            names.append(line.name);
    }
    if (names.isEmpty())
        return QStringLiteral("none");
    QString text = names.join(QLatin1Char(' '));
    // With most 2 over names 1路, 1路, 2路, 3路, this gives "1路 2路 …" followed by " (3 lines; search
    // by number, e.g. 1)".
    if (seen.size() > names.size())
        text += QStringLiteral(" …");
    text += QStringLiteral(" (%1 lines").arg(seen.size());
    if (example > 0)
        text += QStringLiteral("; search by number, e.g. %1").arg(example);
    return text + QLatin1Char(')');
}

int LineDirection::lineNumber() const
{
    QString digits;
    // Only the first run of digits counts: "BRT3" gives 3 and "夜5路" gives 5, while a name without
    // digits leaves an empty string, whose toInt is 0.
    for (const QChar c : name) {
        if (c.isDigit())
            digits.append(c);
        else if (!digits.isEmpty())
            break;
    }
    return digits.toInt();
}

void City::index()
{
    _stopById.clear();
    _lineById.clear();
    _groupByName.clear();
    for (int i = 0; i < stops.size(); ++i)
        _stopById.insert(stops[i].id, i);
    for (int i = 0; i < lines.size(); ++i) {
        _lineById.insert(lines[i].staticId, i);
        // Both numberings map to the same direction. The generator keeps static ids below 41000
        // and real-time ids at 500000 and above, so the two never collide.
        _lineById.insert(lines[i].realtimeId, i);
    }
    for (int i = 0; i < groups.size(); ++i)
        _groupByName.insert(groups[i].name, i);
    _linesByGroup = QList<QList<int>>(groups.size());
    for (int i = 0; i < lines.size(); ++i) {
        for (int stop : lines[i].stops) {
            QList<int>& through = _linesByGroup[stops[stop].group];
            // Lines are visited in index order, so comparing with the last entry lists a line once
            // per group, even when two of its stops share that group.
            if (through.isEmpty() || through.last() != i)
                through.append(i);
        }
    }
}

int City::stopIndexById(int stopId) const
{
    return _stopById.value(stopId, -1);
}
int City::lineIndexById(int lineId) const
{
    return _lineById.value(lineId, -1);
}
int City::groupIndexByName(const QString& text) const
{
    return _groupByName.value(text, -1);
}

const QList<int>& City::linesThroughGroup(int group) const
{
    if (group < 0 || group >= _linesByGroup.size())
        return kNoLines;
    return _linesByGroup[group];
}

QByteArray City::staticDocument() const
{
    std::call_once(_document->once, [this] {
        _document->bytes = buildStaticDocument(*this);
        _document->md5 = Crypto::md5Hex(_document->bytes);
    });
    return _document->bytes;
}

QString City::staticDocumentMd5() const
{
    staticDocument();
    return _document->md5;
}

const Geography& City::geography() const
{
    std::call_once(_geography->once, [this] { _geography->geography = Geography::build(*this); });
    return *_geography->geography;
}

double distanceMetres(double lon1, double lat1, double lon2, double lat2)
{
    constexpr double kRadius = 6378137.0;
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const double dLat = (lat2 - lat1) * kRad;
    const double dLon = (lon2 - lon1) * kRad;
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Clamping keeps asin in its domain when rounding pushes sqrt(a) past 1; 0.0045° of latitude
    // comes out near 501 m.
    return 2 * kRadius * std::asin(std::min(1.0, std::sqrt(a)));
}

}  // namespace citysim
