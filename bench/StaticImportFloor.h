#pragma once

#include <QJsonArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

// The least an import can cost: the rows the import stores, already taken out of the document,
// written through one prepared statement per table in one transaction with the raw C
// interface.
class StaticImportFloor {
public:
    using Text = std::optional<std::string>;  // nullopt is NULL

    // Takes the rows out of the two lists of a parsed document (not part of the floor's time).
    StaticImportFloor(const QJsonArray& lines, const QJsonArray& stations);

    // Writes every row into the file at `path`, whose tables exist. false on any failure of
    // the transaction.
    bool insertInto(const QString& path) const;

    size_t rowCount() const { return _lines.size() + _stops.size() + _stations.size(); }

private:
    struct LineRow {
        int direction;
        Text id, name, pinyin, firstTime, lastTime, price, fromid, toid;
        int lineNum;
    };
    struct StopRow {
        Text lineId, stationId;
        int stationNO;
    };
    struct StationRow {
        Text id, name, pinyin, lon, lat;
    };

    std::vector<LineRow> _lines;
    std::vector<StopRow> _stops;
    std::vector<StationRow> _stations;
};
