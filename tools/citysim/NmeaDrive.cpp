#include "tools/citysim/NmeaDrive.h"

#include <QStringList>
#include <QTimeZone>
#include <cmath>

#include "tools/citysim/City.h"

namespace citysim {

namespace {

constexpr double kEarthRadius = 6378137.0;

double metresBetween(const Stop& a, const Stop& b)
{
    const double toRad = M_PI / 180.0;
    const double dLat = (b.lat - a.lat) * toRad;
    const double dLon = (b.lon - a.lon) * toRad * std::cos((a.lat + b.lat) / 2 * toRad);
    return kEarthRadius * std::sqrt(dLat * dLat + dLon * dLon);
}

// ddmm.mmmm for latitudes, dddmm.mmmm for longitudes.
QByteArray degreesMinutes(double degrees, int degreeDigits)
{
    const double a = std::fabs(degrees);
    const int whole = int(a);
    const double minutes = (a - whole) * 60.0;
    return QByteArray::number(whole).rightJustified(degreeDigits, '0')
        + QByteArray::number(minutes, 'f', 4).rightJustified(7, '0');
}

QByteArray fixSentences(const QDateTime& when, double lat, double lon, double speedMs, double course)
{
    const QByteArray time = when.toString(QStringLiteral("HHmmss.00")).toLatin1();
    const QByteArray date = when.toString(QStringLiteral("ddMMyy")).toLatin1();
    const QByteArray latText = degreesMinutes(lat, 2) + (lat >= 0 ? ",N" : ",S");
    const QByteArray lonText = degreesMinutes(lon, 3) + (lon >= 0 ? ",E" : ",W");
    const QByteArray knots = QByteArray::number(speedMs * 1.943844, 'f', 1);
    return nmeaSentence("GPGGA," + time + ',' + latText + ',' + lonText + ",1,08,0.9,12.0,M,7.0,M,,") + "\r\n"
        + nmeaSentence("GPRMC," + time + ",A," + latText + ',' + lonText + ',' + knots + ','
                       + QByteArray::number(course, 'f', 1) + ',' + date + ",,,A")
        + "\r\n";
}

}  // namespace

QByteArray nmeaSentence(const QByteArray& body)
{
    quint8 sum = 0;
    for (const char c : body)
        sum ^= quint8(c);
    return '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0');
}

QByteArray nmeaDrive(const City& city, const QDateTime& start, double metresPerSecond, int leadInSeconds)
{
    QByteArray out;
    if (city.lines.isEmpty() || metresPerSecond <= 0)
        return out;
    const QList<int>& stopIndexes = city.lines.first().stops;
    QDateTime when = start.toTimeZone(QTimeZone::utc());
    if (!stopIndexes.isEmpty()) {
        const Stop& first = city.stops.at(stopIndexes.first());
        for (int s = 0; s < leadInSeconds; ++s) {
            out += fixSentences(when, first.lat, first.lon, 0.0, 0.0);
            when = when.addSecs(1);
        }
    }
    for (int i = 0; i + 1 < stopIndexes.size(); ++i) {
        const Stop& a = city.stops.at(stopIndexes.at(i));
        const Stop& b = city.stops.at(stopIndexes.at(i + 1));
        const int steps = std::max(1, int(std::ceil(metresBetween(a, b) / metresPerSecond)));
        const double course = std::fmod(std::atan2(b.lon - a.lon, b.lat - a.lat) * 180.0 / M_PI + 360.0, 360.0);
        for (int s = 0; s < steps; ++s) {
            const double t = double(s) / steps;
            out += fixSentences(when, a.lat + (b.lat - a.lat) * t, a.lon + (b.lon - a.lon) * t, metresPerSecond,
                                course);
            when = when.addSecs(1);
        }
    }
    if (!stopIndexes.isEmpty()) {
        const Stop& last = city.stops.at(stopIndexes.last());
        out += fixSentences(when, last.lat, last.lon, 0.0, 0.0);
    }
    return out;
}

QString nmeaDriveDescription(const City& city)
{
    if (city.lines.isEmpty())
        return QString();
    const LineDirection& line = city.lines.first();
    QStringList names;
    for (const int index : line.stops)
        names.append(city.groups.at(city.stops.at(index).group).name);
    return line.name + QStringLiteral(": ") + names.join(QStringLiteral(" → "));
}

}  // namespace citysim
