#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <memory>
#include <mutex>

#include "tools/citysim/Geography.h"

namespace citysim {

// Web-Mercator (the XYZ tile scheme): world pixels at zoom z run 0..256·2^z, y from the north.
namespace mercator {
double worldX(double lon, int z);
double worldY(double lat, int z);
double lonAt(double worldX, int z);
double latAt(double worldY, int z);
int tileX(double lon, int z);
int tileY(double lat, int z);
}  // namespace mercator

// Draws 256 px tiles of the geography with a painter, for screens at scale 2 (a tile of zoom z
// shows at map zoom z - 1, so widths and fonts are twice what reads on the screen), and keeps
// the encoded tiles in memory. Labels are placed once per zoom for the whole city, so a label
// across a tile edge is drawn in halves that meet. Thread-safe.
class TileRenderer {
public:
    static constexpr int kMinZoom = 3;
    static constexpr int kMaxZoom = 19;
    static constexpr int kTileSize = 256;
    // Changes whenever the drawing changes, so that packages and caches built before are not reused.
    static constexpr int kStyleVersion = 2;

    struct Tile {
        QByteArray png;
        QByteArray etag;  // quoted
    };

    // The city's geography is made on the first tile drawn.
    explicit TileRenderer(const City& city, int cachedTiles = 4096);
    ~TileRenderer();

    static bool validTile(int z, int x, int y);

    // The encoded tile, from memory when drawn before. An invalid tile gives an empty one.
    Tile tile(int z, int x, int y) const;
    QImage render(int z, int x, int y) const;

    int cachedCount() const;

private:
    struct Glyph {
        QString text;
        QPointF centre;  // world pixels
    };
    struct Label {
        int style = 0;
        QList<Glyph> glyphs;
        QRectF box;  // world pixels
    };
    struct Layout {
        std::once_flag once;
        QList<Label> labels;
    };

    const QList<Label>& labels(int z) const;
    void placeLabels(int z, QList<Label>& out) const;

    const Geography& geo() const { return _city.geography(); }

    const City& _city;
    const int _capacity;
    mutable std::array<Layout, kMaxZoom + 1> _layouts;
    mutable std::mutex _mutex;
    struct Cached {
        Tile tile;
        quint64 used = 0;
    };
    mutable QHash<quint64, Cached> _cache;
    mutable quint64 _clock = 0;
};

}  // namespace citysim
