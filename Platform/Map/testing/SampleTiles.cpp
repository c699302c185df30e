/*
 * Draws synthetic map tiles and packs them into an MBTiles SQLite file. render() projects every
 * shape from latitude and longitude to zoom-0 world coordinates, scales them by 2^z and subtracts
 * the tile's pixel origin. Each tile therefore shows its own 256-pixel window of one shared
 * drawing. png() encodes that image, and writePackage() creates the schema, writes the metadata
 * and inserts the PNG of every tile in the box and zoom range in one transaction.
 */
#include "Platform/Map/testing/SampleTiles.h"

#include <sqlcipher/sqlite3.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Platform/Db/Database.h"

namespace SampleTiles {

namespace {
// The town: streets every ~250 m around (30.27, 120.16).
constexpr double kLat0 = 30.2600, kLon0 = 120.1400;
// Spacing of the street grid in degrees; 0.0025° of latitude is roughly 280 m.
constexpr double kStep = 0.0025;
}  // namespace

QImage render(const TileId& tile)
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(242, 239, 233));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At z = 14 the scale is 16384, so a point at zoom-0 world x 213.4375 lands at pixel 3496960.
    // That is the left edge of tile column 13660 (13660 × 256), giving x = 0 inside that tile.
    const double scale = std::exp2(tile.z);  // zoom-0 world units -> tile pixels
    const QPointF origin(tile.x * 256.0, tile.y * 256.0);
    auto px = [&](double lat, double lon) { return Mercator::worldPoint({lat, lon}, 0) * scale - origin; };
    const double z = tile.z;
    // A park and a river.
    QPainterPath park;
    park.addRect(QRectF(px(kLat0 + 0.012, kLon0 + 0.005), px(kLat0 + 0.005, kLon0 + 0.015)));
    p.fillPath(park, QColor(200, 230, 190));
    QPainterPath river;
    river.moveTo(px(kLat0 - 0.02, kLon0 - 0.02));
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        river.lineTo(px(kLat0 - 0.02 + t * 0.06 + 0.004 * std::sin(t * 9), kLon0 - 0.02 + t * 0.08));
    }
    // River width grows with zoom but stays at least 2 px: z = 13 gives 6 px, z = 15 gives 24 px,
    // and z = 11 gives 1.5 px, which is raised to 2.
    p.setPen(QPen(QColor(170, 205, 240), std::max(2.0, std::exp2(z - 13) * 6), Qt::SolidLine, Qt::RoundCap));
    p.drawPath(river);
    // Streets: a casing and a white fill, main streets every fourth line.
    const double minor = std::max(1.0, std::exp2(z - 15) * 5), major = minor * 1.8;
    // Pass 0 draws every street 1.5 px wider in the casing colour, and pass 1 draws the fills on
    // top. Drawing all casings before any fill keeps a later casing from cutting across an earlier
    // fill where streets cross.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = -16; i <= 16; ++i) {
            // The test also holds for negative multiples, so i = -16, -12, …, 16 give the nine
            // main lines. Below zoom 13 only those nine are drawn.
            const bool main = i % 4 == 0;
            if (!main && z < 13)
                continue;
            const double w = (main ? major : minor) + (pass == 0 ? 1.5 : 0);
            p.setPen(QPen(pass == 0 ? QColor(205, 200, 190) : (main ? QColor(255, 240, 190) : Qt::white), w));
            // Each i gives one east–west street at latitude kLat0 + i·kStep and one north–south
            // street at longitude kLon0 + i·kStep, both running 0.05° either side of (kLat0,
            // kLon0).
            const double lat = kLat0 + i * kStep, lon = kLon0 + i * kStep;
            p.drawLine(px(lat, kLon0 - 0.05), px(lat, kLon0 + 0.05));
            p.drawLine(px(kLat0 - 0.05, lon), px(kLat0 + 0.05, lon));
        }
    }
    return image;
}

QByteArray png(const TileId& tile)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    render(tile).save(&buffer, "PNG");
    return bytes;
}

int writePackage(const QString& path, const GeoCoordinate& sw, const GeoCoordinate& ne, int z0, int z1)
{
    // Starting from no file lets the CREATE TABLE statements run on an empty database rather than
    // meet a leftover schema.
    QFile::remove(path);
    Database db;
    if (!db.open(path)
        || !db.exec(QStringLiteral("CREATE TABLE metadata (name TEXT, value TEXT);"
                                   "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
                                   "tile_data BLOB);"
                                   "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row);")))
        return -1;
    for (const auto& [name, value] : {std::pair{"name", "sample"}, {"format", "png"}, {"type", "baselayer"}})
        db.exec(QStringLiteral("INSERT INTO metadata VALUES (?1, ?2)"), {QString::fromLatin1(name), QString::fromLatin1(value)});
    int count = 0;
    db.begin();
    for (int z = z0; z <= z1; ++z) {
        // XYZ rows grow southwards, so the north-west corner gives the smallest column and row and
        // the south-east corner the largest; the loops run from a to b inclusive.
        const TileId a = Mercator::tileFor({ne.latitude, sw.longitude}, z);
        const TileId b = Mercator::tileFor({sw.latitude, ne.longitude}, z);
        for (int x = a.x; x <= b.x; ++x) {
            for (int y = a.y; y <= b.y; ++y) {
                const TileId t{z, x, y};
                const QByteArray data = png(t);
                Statement s = db.prepare(QStringLiteral("INSERT INTO tiles VALUES (?1, ?2, ?3, ?4)"));
                // The row is stored as the TMS row because MBTiles counts rows from the south. The
                // blob is bound separately with SQLITE_TRANSIENT, so SQLite copies the bytes
                // before data is destroyed.
                s.bindAll({t.z, t.x, t.tmsRow()});
                sqlite3_bind_blob(s.handle(), 4, data.constData(), int(data.size()), SQLITE_TRANSIENT);
                // A failed insert returns -1 before commit is reached.
                if (!s.exec())
                    return -1;
                ++count;
            }
        }
    }
    // The count is returned only when the whole transaction commits; otherwise the answer is -1.
    return db.commit() ? count : -1;
}

}  // namespace SampleTiles
