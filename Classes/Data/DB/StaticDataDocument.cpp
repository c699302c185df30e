/*
 * Reads the static-data reply in one checking pass and keeps only where its pieces lie. A
 * JsonScanner subclass gives each key or list item a role. willRead clears a list when its key
 * starts again, and didRead records the byte range of "success" and of each group. fromJson then
 * parses only the small success value and hands the ranges, with the body, to two StaticDataGroups
 * that parse a group only when asked.
 */
#include "Classes/Data/DB/StaticDataDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <string_view>
#include <vector>

#include "Classes/Data/Json.h"
#include "Platform/Core/JsonScanner.h"

namespace {

// The strict reader, noting where the few values the import needs lie.
class Scanner : public JsonScanner {
public:
    using JsonScanner::JsonScanner;

    // Top is the role of the whole document; every other role descends from it.
    bool document() { return JsonScanner::document(Top); }

    std::optional<Range> success;
    std::vector<Range> lines;
    std::vector<Range> stations;

private:
    // What a value is to the document.
    enum Role { Top = 1, Success, Result, LineGroups, StationGroups, LineGroup, StationGroup };

    // Only the two top-level keys and the two keys under "result" get a role. Any other member, at
    // any depth, is plain, and nothing inside it is recorded.
    int memberRole(int objectRole, std::string_view key) override
    {
        if (objectRole == Top && key == "success")
            return Success;
        if (objectRole == Top && key == "result")
            return Result;
        if (objectRole == Result && key == "line")
            return LineGroups;
        if (objectRole == Result && key == "station")
            return StationGroups;
        return kPlain;
    }

    int itemRole(int listRole) override
    {
        if (listRole == LineGroups)
            return LineGroup;
        if (listRole == StationGroups)
            return StationGroup;
        return kPlain;
    }

    // Returning false rejects the document; only Top can do so, when the body does not start as an
    // object.
    bool willRead(int role, char first) override
    {
        switch (role) {
        case Top: return first == '{';
        case Result:  // a later "result" replaces an earlier one, lists and all
            lines.clear();
            stations.clear();
            break;
        case LineGroups: lines.clear(); break;  // where a key comes twice, the last one counts
        case StationGroups: stations.clear(); break;
        default: break;
        }
        return true;
    }

    // `range` is the [begin, end) byte span of the value just read, as later handed to
    // StaticDataGroups.
    void didRead(int role, Range range) override
    {
        switch (role) {
        case Success: success = range; break;
        case LineGroup: lines.push_back(range); break;
        case StationGroup: stations.push_back(range); break;
        default: break;
        }
    }
};

}  // namespace

std::optional<StaticDataDocument> StaticDataDocument::fromJson(const QByteArray& body)
{
    Scanner scanner(body);
    if (!scanner.document())
        return std::nullopt;
    StaticDataDocument document;
    if (scanner.success) {
        const auto [begin, end] = *scanner.success;
        // The success value may be a number, text or boolean. Wrapping it as a one-item list lets
        // QJsonDocument parse a bare scalar, and Json::intValue then converts it; for example,
        // text "1" gives 1.
        const QJsonArray wrapped = QJsonDocument::fromJson('[' + body.mid(begin, end - begin) + ']').array();
        document._success = Json::intValue(wrapped.at(0));
    }
    // Both lists take the same body; QByteArray's implicit sharing keeps this to a shared buffer
    // rather than two copies of the text.
    document._lines = StaticDataGroups(body, std::move(scanner.lines));
    document._stations = StaticDataGroups(body, std::move(scanner.stations));
    return document;
}
