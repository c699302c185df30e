#include "Classes/Data/LineReplyReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <string_view>

#include "Classes/Data/Json.h"
#include "Platform/Core/JsonScanner.h"

namespace {

// What a value is to this reading. The payload is "result", or the reply itself when it has
// none, so the lists are looked for at both levels and the level is chosen at the end.
enum Kind : int {
    kTop = 1,
    kResult,
    kStatusList,
    kStatusItem,
    kSno,
    kStop,
    kVehicleList,
    kVehicleItem,
    kDis,
    kVehiclePos,
    kHome,
    kStaList,
    kStaItem,
    kStaId,
    kStaName,
    kStaType,
    kStaPos,
    kPosItem,
    kKinds
};

constexpr int kLevelStep = 32;
static_assert(kKinds < kLevelStep);

int kindOf(int role)
{
    return role % kLevelStep;
}

int levelOf(int role)
{
    return role / kLevelStep;
}

// A value as the records read it. A plain text is kept as the text itself: wrapping each
// station's name in a JSON value and unwrapping it again costs more than the rest of the station.
struct Scalar {
    QJsonValue value;
    QString plainText;
    bool isPlainText = false;

    QJsonValue json() const { return isPlainText ? QJsonValue(plainText) : value; }
    QString text() const { return isPlainText ? plainText : Json::text(value); }
    int intValue() const { return Json::intValue(json()); }
};

// The values of one item; a value counts only while its bit of `seen` is set (1 for a, 2 for b,
// 4 for c), so that a new item needs no new values.
struct Fields {
    Scalar a, b, c;
    unsigned seen = 0;

    int intValue(const Scalar& v, unsigned bit) const { return (seen & bit) ? v.intValue() : 0; }
    QString text(const Scalar& v, unsigned bit) const { return (seen & bit) ? v.text() : QString(); }
};

struct Level {
    ReadList<Status> status;
    JsonScanner::Range statusRange{0, 0};
    qsizetype statusItems = 0;
    bool statusSeen = false;
    ReadList<StationTypePos> sta;
    JsonScanner::Range staRange{0, 0};
    qsizetype staItems = 0;
    bool homeSeen = false;
    bool homeIsObject = false;
    bool staSeen = false;
};

class ListScanner : public JsonScanner {
public:
    explicit ListScanner(const QByteArray& body) : JsonScanner(body), _body(body) {}

    Level levels[2];
    // Set when something is met that only Qt's values of the whole body settle.
    bool leaveToQt = false;
    bool resultSeen = false;
    char resultFirst = 0;

protected:
    int memberRole(int objectRole, std::string_view key) override
    {
        const int level = levelOf(objectRole);
        const auto role = [&](unsigned bit, unsigned& seen, int kind) {
            if (seen & bit)
                leaveToQt = true;  // a key given twice: Qt decides which one counts
            seen |= bit;
            return kind + level * kLevelStep;
        };
        switch (kindOf(objectRole)) {
        case kTop:
            if (key == "result")
                return role(1, _topSeen, kResult + kLevelStep);
            [[fallthrough]];
        case kResult: {
            unsigned& seen = kindOf(objectRole) == kTop ? _topSeen : _resultSeen;
            if (key == "status")
                return role(2, seen, kStatusList);
            if (key == "line_home")
                return role(4, seen, kHome);
            return kPlain;
        }
        case kHome: return key == "sta" ? role(1, _homeSeen, kStaList) : kPlain;
        case kStatusItem:
            if (key == "sno")
                return role(1, _status.seen, kSno);
            if (key == "stop")
                return role(2, _status.seen, kStop);
            return key == "vehicle" ? role(4, _status.seen, kVehicleList) : kPlain;
        case kVehicleItem:
            if (key == "dis")
                return role(1, _vehicle.seen, kDis);
            return key == "pos" ? role(2, _vehicle.seen, kVehiclePos) : kPlain;
        case kStaItem:
            if (key == "id")
                return role(1, _station.seen, kStaId);
            if (key == "name")
                return role(2, _station.seen, kStaName);
            if (key == "type")
                return role(4, _station.seen, kStaType);
            return key == "pos" ? role(8, _station.seen, kStaPos) : kPlain;
        default: return kPlain;
        }
    }

    int itemRole(int listRole) override
    {
        const int level = levelOf(listRole) * kLevelStep;
        switch (kindOf(listRole)) {
        case kStatusList: return kStatusItem + level;
        case kVehicleList: return kVehicleItem + level;
        case kStaList: return kStaItem + level;
        case kVehiclePos:
        case kStaPos: return kPosItem + level;
        default: return kPlain;
        }
    }

    bool willRead(int role, char first) override
    {
        Level& at = levels[levelOf(role)];
        const bool object = first == '{';
        switch (kindOf(role)) {
        case kTop: _topSeen = 0; break;
        case kResult:
            resultSeen = true;
            resultFirst = first;
            _resultSeen = 0;
            break;
        case kHome:
            at.homeSeen = true;
            at.homeIsObject = object;
            _homeSeen = 0;
            break;
        case kStatusList:
            at.statusSeen = true;
            at.status.read = first == '[';
            at.status.records.emplace();
            break;
        case kStaList:
            at.staSeen = true;
            at.sta.read = first == '[';
            at.sta.records.emplace();
            break;
        case kStatusItem:
            ++at.statusItems;
            _status.seen = 0;
            _vehicles.clear();
            _inStatus = object;
            break;
        case kVehicleList:
            _vehicles.clear();
            _vehiclesIsList = first == '[';
            break;
        case kVehicleItem:
            _vehicle.seen = 0;
            _vehiclePos.clear();
            _inVehicle = object;
            break;
        case kStaItem:
            ++at.staItems;
            _station.seen = 0;
            _stationPos.clear();
            _inStation = object;
            break;
        case kVehiclePos:
        case kStaPos:
            // A position is a longitude and a latitude: one allocation, not one per growth.
            _pos = QList<double>();
            _pos.reserve(2);
            break;
        default: break;
        }
        return true;
    }

    void didRead(int role, Range range) override
    {
        Level& at = levels[levelOf(role)];
        switch (kindOf(role)) {
        case kStatusList: at.statusRange = range; break;
        case kStaList: at.staRange = range; break;
        case kSno: _status.a = value(range); break;
        case kStop: _status.b = value(range); break;
        case kDis: _vehicle.a = value(range); break;
        case kStaId: _station.a = value(range); break;
        case kStaName: _station.b = value(range); break;
        case kStaType: _station.c = value(range); break;
        case kVehiclePos: _vehiclePos = _pos; break;
        case kStaPos: _stationPos = _pos; break;
        case kPosItem: {
            // As a list of numbers is read: numbers and texts count, anything else is skipped.
            const char first = _body.at(range.first);
            if (first == '-' || (first >= '0' && first <= '9')) {
                double d = 0;
                if (number(range, &d))
                    _pos.append(d);
                break;
            }
            const QJsonValue item = value(range).json();
            if (item.isDouble() || item.isString())
                _pos.append(Json::doubleValue(item));
            break;
        }
        case kVehicleItem:
            if (_inVehicle) {
                Vehicle vehicle;
                vehicle.dis = _vehicle.intValue(_vehicle.a, 1);
                vehicle.pos = _vehiclePos;
                _vehicles.append(vehicle);
            }
            break;
        case kStatusItem:
            if (_inStatus) {
                Status status;
                status.sno = _status.intValue(_status.a, 1);
                status.stop = _status.intValue(_status.b, 2);
                if ((_status.seen & 4) && _vehiclesIsList)
                    status.Vehicles = _vehicles;
                at.status.records->append(status);
            }
            break;
        case kStaItem:
            if (_inStation) {
                StationTypePos station;
                station.stationId = _station.intValue(_station.a, 1);
                station.name = _station.text(_station.b, 2);
                station.type = _station.text(_station.c, 4);
                station.pos = _stationPos;
                at.sta.records->append(station);
            }
            break;
        default: break;
        }
    }

private:
    // A value as Qt's reader would give it, where its type and scalar are all that is read: a
    // list or an object stands as an empty one.
    Scalar value(Range range)
    {
        Scalar out;
        out.value = jsonValue(range, &out);
        return out;
    }

    QJsonValue jsonValue(Range range, Scalar* plain)
    {
        const char* s = _body.constData() + range.first;
        const qsizetype n = range.second - range.first;
        switch (*s) {
        case '{': return QJsonObject();
        case '[': return QJsonArray();
        case 't': return true;
        case 'f': return false;
        case 'n': return QJsonValue(QJsonValue::Null);
        case '"': {
            const std::string_view raw(s + 1, size_t(n - 2));
            if (!raw.empty() && raw.find('\\') == std::string_view::npos) {
                plain->plainText = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
                plain->isPlainText = true;
                return {};
            }
            const QJsonDocument one = QJsonDocument::fromJson("[" + QByteArray(s, n) + "]");
            if (!one.isArray() || one.array().size() != 1 || !one.array().at(0).isString()) {
                leaveToQt = true;
                return {};
            }
            return one.array().at(0);
        }
        default: break;
        }
        qint64 integer = 0;
        double d = 0;
        if (wholeNumber(range, &integer))
            return QJsonValue(integer);
        if (!number(range, &d))
            return {};
        return d;
    }

    // Qt keeps a whole number that fits 64 bits as that integer, anything else as a double,
    // and refuses the body over a number no double holds.
    bool wholeNumber(Range range, qint64* integer) const
    {
        const char* s = _body.constData() + range.first;
        const qsizetype n = range.second - range.first;
        if (std::any_of(s, s + n, [](char c) { return c == '.' || c == 'e' || c == 'E'; }))
            return false;
        bool ok = false;
        *integer = QByteArray::fromRawData(s, n).toLongLong(&ok);
        return ok;
    }

    bool number(Range range, double* d)
    {
        qint64 integer = 0;
        if (wholeNumber(range, &integer)) {
            *d = double(integer);
            return true;
        }
        bool ok = false;
        const double parsed
            = QByteArray::fromRawData(_body.constData() + range.first, range.second - range.first).toDouble(&ok);
        if (!ok) {
            leaveToQt = true;
            return false;
        }
        // Qt's value of a double keeps a whole one as an integer, and so loses the sign of -0.0.
        *d = QJsonValue(parsed).toDouble();
        return true;
    }

    const QByteArray& _body;
    unsigned _topSeen = 0, _resultSeen = 0, _homeSeen = 0;
    Fields _status, _vehicle, _station;
    bool _inStatus = false, _inVehicle = false, _inStation = false, _vehiclesIsList = false;
    QList<Vehicle> _vehicles;
    QList<double> _pos, _vehiclePos, _stationPos;
};

// The records of a list read whole, under the rule every stored list follows: a list of items
// of which none was usable is none.
template <class Record>
ReadList<Record> finished(ReadList<Record> list, qsizetype items)
{
    if (list.read && items > 0 && list.records->isEmpty())
        list.records.reset();
    return list;
}

}  // namespace

std::optional<LineReplyReader::Reply> LineReplyReader::read(const QByteArray& body)
{
    ListScanner scanner(body);
    if (!scanner.document(kTop))
        return std::nullopt;
    const auto whole = [&body]() -> std::optional<Reply> {
        const std::optional<QJsonObject> reply = Json::parseObject(body);
        if (!reply)
            return std::nullopt;
        return Reply{*reply, {}};
    };
    if (scanner.leaveToQt)
        return whole();
    // The payload: "result" when it is there and not null, else the reply itself; a "result"
    // of another kind has no lists.
    const bool nullResult = scanner.resultSeen && scanner.resultFirst == 'n';
    if (scanner.resultSeen && !nullResult && scanner.resultFirst != '{')
        return whole();
    Level& level = scanner.levels[scanner.resultSeen && !nullResult ? 1 : 0];
    LineLists lists;
    QList<JsonScanner::Range> cut;
    if (level.statusSeen && level.status.read) {
        lists.status = finished(level.status, level.statusItems);
        cut.append(level.statusRange);
    }
    if (level.homeSeen && level.homeIsObject && level.staSeen && level.sta.read) {
        lists.sta = finished(level.sta, level.staItems);
        cut.append(level.staRange);
    }
    if (cut.isEmpty())
        return whole();
    std::sort(cut.begin(), cut.end());
    QByteArray rest;
    rest.reserve(body.size());
    qsizetype from = 0;
    for (const JsonScanner::Range& range : cut) {
        rest.append(body.constData() + from, range.first - from);
        rest.append("[]");
        from = range.second;
    }
    rest.append(body.constData() + from, body.size() - from);
    const std::optional<QJsonObject> reply = Json::parseObject(rest);
    if (!reply)
        return std::nullopt;
    return Reply{*reply, lists};
}
