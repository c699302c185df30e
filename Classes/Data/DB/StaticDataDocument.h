#pragma once

#include <QByteArray>
#include <optional>

#include "Classes/Data/DB/StaticDataGroups.h"

// The reply of the static-data endpoint, read for the import:
//   {"success": 1, "result": {"line": [line group], "station": [station group]}}
// One pass over the text checks that it is a well-formed JSON object (strict JSON, UTF-8) and
// notes where each group lies; the groups are parsed one at a time as the import reaches them.
// Parsed whole, a large city's document takes more than ten times its own size in memory.
class StaticDataDocument {
public:
    // nullopt when the body is not one well-formed JSON object.
    static std::optional<StaticDataDocument> fromJson(const QByteArray& body);

    // "success" read as an integer; 0 when absent.
    int success() const { return _success; }
    // The lists under "result"; empty when "result" or the list is absent or not of its kind.
    // Where a key comes twice, the last one counts.
    const StaticDataGroups& lines() const { return _lines; }
    const StaticDataGroups& stations() const { return _stations; }

private:
    int _success = 0;
    StaticDataGroups _lines;
    StaticDataGroups _stations;
};
