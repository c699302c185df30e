#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

namespace citysim {

class Geography;

// One physical stop. Stops that share a name (the two sides of a road) form one station group.
struct Stop {
    int id = 0;
    int group = 0;  // index into City::groups
    double lon = 0;
    double lat = 0;
};

struct StopGroup {
    QString name;
    QString pinyin;
    int type = 0;
    QList<int> stops;  // indexes into City::stops
};

enum class LineKind { Regular = 0, Express = 1, Night = 2, Rapid = 3 };

// One direction of one line. The static data and the real-time server number the same
// direction differently; both numbers end in the same digit.
struct LineDirection {
    int staticId = 0;
    int realtimeId = 0;
    int dire = 1;       // 1 outbound, 2 back
    int opposite = -1;  // index of the other direction
    QString name;
    QString pinyin;
    LineKind kind = LineKind::Regular;
    QList<int> stops;       // indexes into City::stops, in stop order
    QList<int> arriveAt;    // seconds after departure at which the bus reaches each stop
    int firstMinute = 360;  // minutes after midnight; last may exceed 1440 for night lines
    int lastMinute = 1320;
    int headwayMinutes = 10;
    QString price;

    QString firstTime() const;
    QString lastTime() const;
    int lineNumber() const;  // the digits of the name, 0 when none
};

struct Notice {
    int id = 0;
    int category = 1;
    QString title;
    QString content;
    QString recordTime;
};

struct PlaceCategory {
    QString code;
    QString name;
};

struct Place {
    int id = 0;
    QString category;
    QString name;
    QString area;
    QString addr;
    QStringList tel;
    QString summary;
    double lon = 0;
    double lat = 0;
    int sourceId = 0;
    int bikeDocks = 0;  // > 0 for a bicycle dock, which has live counts
};

struct HubPoint {
    QString name;
    QString type;  // "train", "airport", "coach"
    QStringList stations;
};

struct AreaCity {
    QString code;
    QString name;
    int status = 0;
    int hot = 0;
    int offerLevel = 0;
    QString dataSource;
};

struct AreaProvince {
    QString code;
    QString name;
    QList<AreaCity> cities;
};

// Everything the simulator knows about its city, drawn once from a seed and then only read.
class City {
public:
    QString code;
    QString name;
    QString realName;
    double lon = 0;
    double lat = 0;
    QList<Stop> stops;
    QList<StopGroup> groups;
    QList<LineDirection> lines;
    QList<Notice> notices;
    QList<PlaceCategory> placeCategories;
    QList<Place> places;
    QList<HubPoint> hubs;
    QList<AreaProvince> provinces;

    // Lookups, built by index() after generation.
    void index();
    int stopIndexById(int stopId) const;                   // -1 when unknown
    int lineIndexById(int lineId) const;                   // static or real-time id; -1 when unknown
    int groupIndexByName(const QString& name) const;       // -1 when unknown
    const QList<int>& linesThroughGroup(int group) const;  // direction indexes, in line order

    // The static data document and its MD5 (32 upper-case hex digits); made on first use.
    QByteArray staticDocument() const;
    QString staticDocumentMd5() const;

    // The map around the stations (streets, river, parks, districts, places); made on first use.
    const Geography& geography() const;

private:
    QHash<int, int> _stopById;
    QHash<int, int> _lineById;
    QHash<QString, int> _groupByName;
    QList<QList<int>> _linesByGroup;

    struct DocumentCache {
        std::once_flag once;
        QByteArray bytes;
        QString md5;
    };
    std::shared_ptr<DocumentCache> _document = std::make_shared<DocumentCache>();

    struct GeographyCache {
        std::once_flag once;
        std::shared_ptr<const Geography> geography;
    };
    std::shared_ptr<GeographyCache> _geography = std::make_shared<GeographyCache>();
};

// The names a rider can search for (each line once, both directions being one name), at most
// `most` of them, with how many there are: "1路 2路 … (12 lines; search by number, e.g. 1)".
QString lineNamesDescription(const City& city, int most);

// Great-circle distance in metres.
double distanceMetres(double lon1, double lat1, double lon2, double lat2);

}  // namespace citysim
