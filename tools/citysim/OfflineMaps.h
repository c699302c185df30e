#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <mutex>

#include "tools/citysim/Geography.h"

namespace citysim {

class TileRenderer;

struct OfflineCity {
    int id = 0;
    QString name;
    GeoBounds bounds;
    int minZoom = 10;
    int maxZoom = 15;
};

// One built package: the bytes of the MBTiles file as it lies on disk.
struct OfflinePackage {
    QByteArray bytes;
    QString sha256;   // 64 lower-case hex digits
    QString version;  // changes whenever the package would come out different
    QString path;
};

// The offline catalogue and its packages: one MBTiles file per city (the standard SQLite tile
// package, rows numbered from the south as the format has it), drawn by the tile renderer and
// kept in `folder` under a name that carries what went into it, so a later run reuses it and
// a changed city or drawing makes a new one. Thread-safe; each package is built once.
class OfflineMaps {
public:
    // The catalogue is made on first use, from the city's geography.
    OfflineMaps(const City& city, const TileRenderer& tiles, const QString& folder, int minZoom, int maxZoom);

    const QList<OfflineCity>& cities() const;
    const OfflineCity* city(int id) const;

    // Builds the package on first use; null for an unknown id or when it cannot be written.
    std::shared_ptr<const OfflinePackage> package(int id);

    // The tiles a package holds, zoom by zoom.
    static int tileCount(const OfflineCity& city);

private:
    std::shared_ptr<const OfflinePackage> build(const OfflineCity& city) const;
    QString fingerprint(const OfflineCity& city) const;

    const City& _city;
    int _minZoom;
    int _maxZoom;
    mutable std::once_flag _catalogueOnce;
    const TileRenderer& _tiles;
    QString _folder;
    mutable QList<OfflineCity> _cities;
    std::mutex _mutex;
    QHash<int, std::shared_ptr<const OfflinePackage>> _built;
};

}  // namespace citysim
