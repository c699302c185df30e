/*
 * Turns a City into the compact JSON the static-data endpoint serves. Line directions are grouped
 * with their opposite direction, stations are grouped by stop group, and both are wrapped in a
 * success envelope. Stops are referenced by index into city.stops and written as their numeric id
 * in string form.
 */
#include "tools/citysim/StaticDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "tools/citysim/City.h"

namespace citysim {

QByteArray buildStaticDocument(const City& city)
{
    // Line groups: both directions of a line under one name, in the order they were drawn.
    QJsonArray lineGroups;
    for (int i = 0; i < city.lines.size(); ++i) {
        const LineDirection& line = city.lines[i];
        if (line.dire != 1 && line.opposite >= 0 && line.opposite < i)
            continue;  // already written with its outbound direction
        QJsonArray dires;
        // Writes this direction first, then its opposite; an opposite of -1 leaves a one-direction
        // group.
        for (int index : {i, line.opposite}) {
            if (index < 0)
                continue;
            const LineDirection& d = city.lines[index];
            QJsonArray stas;
            for (int stop : d.stops)
                stas.append(QJsonObject{{QStringLiteral("id"), QString::number(city.stops[stop].id)}});
            dires.append(QJsonObject{
                {QStringLiteral("dire"), d.dire},
                {QStringLiteral("id"), QString::number(d.staticId)},
                {QStringLiteral("price"), d.price},
                {QStringLiteral("time"), QJsonArray{d.firstTime(), d.lastTime()}},
                {QStringLiteral("stas"), stas},
            });
        }
        lineGroups.append(QJsonObject{
            {QStringLiteral("n"), line.name},
            {QStringLiteral("t"), int(line.kind)},
            {QStringLiteral("py"), line.pinyin},
            {QStringLiteral("dires"), dires},
        });
    }

    QJsonArray stationGroups;
    for (const StopGroup& group : city.groups) {
        QJsonArray stas;
        for (int stop : group.stops) {
            const Stop& s = city.stops[stop];
            stas.append(QJsonObject{
                {QStringLiteral("id"), QString::number(s.id)},
                {QStringLiteral("gps"), QJsonArray{s.lon, s.lat}},
            });
        }
        stationGroups.append(QJsonObject{
            {QStringLiteral("n"), group.name},
            {QStringLiteral("t"), group.type},
            {QStringLiteral("py"), group.pinyin},
            {QStringLiteral("stas"), stas},
        });
    }

    const QJsonObject document{
        {QStringLiteral("success"), 1},
        {QStringLiteral("message"), QString()},
        {QStringLiteral("result"),
         QJsonObject{{QStringLiteral("line"), lineGroups}, {QStringLiteral("station"), stationGroups}}},
    };
    // Compact output has no whitespace, so the same city always gives the same bytes.
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

}  // namespace citysim
