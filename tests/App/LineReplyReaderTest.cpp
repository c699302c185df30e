// A line screen's reply read with its buses and stations straight from the bytes must give the
// very record that Qt's values of the whole body give, and refuse exactly what they refuse.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <cstring>

#include "Classes/App/ReplyCheck.h"
#include "Classes/Data/Json.h"
#include "Classes/Data/LineReplyReader.h"
#include "Classes/Data/ReplyValues.h"
#include "tests/support/TestSupport.h"
#include "tools/citysim/CityGenerator.h"
#include "tools/citysim/RealtimeReplies.h"
#include "tools/citysim/Reply.h"
#include "tools/citysim/SimClock.h"

namespace {

// A text with its nullness, so that a null text and an empty one are told apart.
QString shown(const QString& s)
{
    // A null text prints as <null> and an empty one as a pair of quotes, so the two dumps differ.
    return s.isNull() ? QStringLiteral("<null>") : u'"' + s + u'"';
}

// A number to the bit, so that 0 and -0 are told apart.
QString bits(double d)
{
    // memcpy copies the bit pattern of the double into an integer, so 0 prints as 0 while -0
    // prints as 8000000000000000.
    quint64 u = 0;
    std::memcpy(&u, &d, sizeof u);
    return QString::number(u, 16);
}

// The brackets and commas make a list's length and order part of the comparison, not just its
// values.
QString numbers(const QList<double>& list)
{
    QStringList out;
    for (double d : list)
        out.append(bits(d));
    return u'[' + out.join(u',') + u']';
}

// Everything of the line a screen shows after the reply.
QString dump(const EstationFull& line)
{
    // The order here is fixed, so any field one path fills and the other does not shows up as a
    // line-by-line difference.
    QStringList out;
    out << shown(line.type) << QString::number(line.oppsite.lid) << QString::number(line.oppsite.sid)
        << QString::number(line.reqStaId);
    // Each vehicle goes under the bus that carries it, so moving a vehicle to another bus changes
    // the dump.
    for (const Status& s : line.statusArray) {
        out << QStringLiteral("status %1 %2").arg(s.sno).arg(s.stop);
        for (const Vehicle& v : s.Vehicles)
            out << QStringLiteral("  vehicle %1 %2").arg(v.dis).arg(numbers(v.pos));
    }
    // Every text of the line header goes through shown, so null and empty are kept apart here too.
    const LineInLineHomeFull& h = line.lineHome.lineInLineHomeFull;
    out << QStringLiteral("line %1 %2").arg(h.lineId).arg(h.sid) << shown(h.name) << shown(h.nextTime) << shown(h.run)
        << shown(h.staCount) << shown(h.type) << shown(h.fistTime) << shown(h.lastTime) << shown(h.ticketprice);
    for (const StationTypePos& s : line.lineHome.staInLineHome)
        out << QStringLiteral("sta %1").arg(s.stationId) << shown(s.name) << shown(s.pinyin) << shown(s.type)
            << numbers(s.pos) << shown(s._id) << shown(s.lon) << shown(s.lat);
    for (const LineBase& p : line.linePassArray)
        out << QStringLiteral("pass %1 %2").arg(p.lineId).arg(p.sid) << shown(p.name);
    return out.join(u'\n');
}

// A line on screen before the reply, so that what a reply may not erase is there to erase.
EstationFull before()
{
    // Both paths start from this same seeded line. If a reply leaves a list alone or erases it,
    // that must happen on both paths.
    EstationFull line;
    line.type = QStringLiteral("1");
    line.reqStaId = 7;
    Status bus;
    bus.sno = 3;
    bus.Vehicles.append(Vehicle{5, {1.5, 2.5}});
    line.statusArray = {bus};
    StationTypePos station;
    station.stationId = 9;
    station.name = QStringLiteral("旧站");
    station.pos = {121.0, 31.0};
    line.lineHome.staInLineHome = {station};
    line.lineHome.lineInLineHomeFull.name = QStringLiteral("9路");
    return line;
}

// A refused body leaves every field at its default. listsRead is set only by the reader path.
struct Outcome {
    bool accepted = false;
    bool success = false;
    QString line;
    bool listsRead = false;
};

// The whole body is parsed into Qt values first. refreshedLine is then given only the payload,
// with no pre-read lists.
Outcome throughQt(const QByteArray& body)
{
    const std::optional<QJsonObject> reply = Json::parseObject(body);
    if (!reply)
        return {};
    // listsRead is false on this path because nothing is read from the bytes.
    return {true, ReplyCheck::isSuccess(*reply),
            dump(ReplyValues::refreshedLine(before(), ReplyCheck::payloadOf(*reply))), false};
}

// read returns the reply object together with the lists it managed to pull from the bytes.
// refreshedLine uses those lists in place of the payload's.
Outcome throughReader(const QByteArray& body)
{
    const std::optional<LineReplyReader::Reply> reply = LineReplyReader::read(body);
    if (!reply)
        return {};
    // The lists count as read when either the bus list or the station list came from the bytes.
    return {true, ReplyCheck::isSuccess(reply->reply),
            dump(ReplyValues::refreshedLine(before(), ReplyCheck::payloadOf(reply->reply), reply->lists)),
            reply->lists.status.read || reply->lists.sta.read};
}

// A success flag of 1 around the given result, in compact JSON, the same shape as the simulated
// server's replies.
QByteArray wrapped(const QJsonObject& result)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("success"), 1}, {QStringLiteral("result"), result}})
        .toJson(QJsonDocument::Compact);
}

struct Case {
    const char* name;
    // The raw bytes are passed as they are, so byte-order marks, control characters and invalid
    // UTF-8 reach both parsers unchanged.
    QByteArray body;
    // Whether the lists are expected to be read from the bytes, not left to Qt.
    bool read;
};

// A bus with a value of no interest nested `depth` lists deep.
QByteArray nestedBus(int depth)
{
    // Puts depth '[' followed by depth ']' under the key "x" of the first bus; depth 2 gives
    // "x":[[]]. A depth of 1000 is accepted and 1100 is refused, so both paths must share the same
    // limit between them.
    return QByteArray(R"({"success":1,"result":{"type":1,"status":[{"sno":1,"x":)")
        .append(QByteArray(depth, '['))
        .append(QByteArray(depth, ']'))
        .append("}]}}");
}

QList<Case> handMade()
{
    // The text goes through QByteArray(const char*), which stops at the first zero byte, so no
    // case body can hold one.
    const auto c = [](const char* name, const char* body, bool read) { return Case{name, QByteArray(body), read}; };
    // Cases marked false are ones where the reader may hand the lists to Qt: a list of another
    // type, a duplicated key, or a number outside the range of a double. Both paths must still
    // agree on the result.
    return {
        c("nulls", R"({"success":1,"result":{"type":1,"status":[{"sno":null,"stop":null,"vehicle":null},
            {"vehicle":[{"dis":null,"pos":null}]}],"line_home":{"sta":[{"id":null,"name":null,"type":null,"pos":null}]}}})",
          true),
        c("wrong types", R"({"success":1,"result":{"type":1,"status":[{"sno":"4","stop":true,"vehicle":{"0":{}}},
            {"sno":[1],"stop":{},"vehicle":[{"dis":"12.7","pos":["121.5"," 31 ",true,null,[1],{},"x"]},{"dis":false}]}],
            "line_home":{"sta":[{"id":"12","name":12.5,"type":3,"pos":"1,2"},{"id":true,"name":true,"type":false},
            {"id":[],"name":{},"type":[],"pos":{}}]}}})",
          true),
        c("lists of no objects", R"({"success":1,"result":{"type":1,"status":[1,"a",null,[]],
            "line_home":{"sta":[true,[{}]]}}})",
          true),
        c("empty lists", R"({"success":1,"result":{"type":1,"status":[],"line_home":{"sta":[]}}})", true),
        c("lists of another type", R"({"success":1,"result":{"type":1,"status":{"0":{"sno":1}},
            "line_home":{"sta":"none"}}})",
          false),
        c("null lists", R"({"success":1,"result":{"type":1,"status":null,"line_home":{"sta":null}}})", false),
        c("missing keys",
          R"({"success":1,"result":{"type":1,"status":[{},{"vehicle":[{}]}],"line_home":{"sta":[{}]}}})", true),
        c("home not an object", R"({"success":1,"result":{"type":1,"line_home":[{"sta":[{"id":1}]}]}})", false),
        c("huge numbers", R"({"success":1,"result":{"type":1,"status":[{"sno":1e300,"stop":-1e300,"vehicle":
            [{"dis":9223372036854775807,"pos":[9223372036854775808,-9223372036854775809,1e-320,123456789012345678901234567890]}]},
            {"sno":2147483648,"stop":-2147483649}],"line_home":{"sta":[{"id":4294967297,"name":1e21,"type":0.1,
            "pos":[-0,-0.0,0e5,1E+2,1.0]}]}}})",
          true),
        c("a number no double holds", R"({"success":1,"result":{"type":1,"status":[{"sno":1e400}]}})", false),
        c("a number no double holds as a position",
          R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"pos":[1,-2e999]}]}}})", false),
        c("escapes",
          R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"id":"\u0031\u0032","name":"\u4e1c\u7ad9\n\"\\\/",
            "type":"\t"},{"n\u0061me":"key with escapes","\u0069d":5}]}}})",
          true),
        c("surrogate pairs", R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"name":"\ud83d\ude8c 🚌 站"},
            {"name":"\uDBFF\uDFFF"},{"\ud83d\ude8c":"\ud800\udc00"}]}}})",
          true),
        c("characters at the edges",
          "{\"success\":1,\"result\":{\"type\":1,\"line_home\":{\"sta\":[{\"name\":"
          "\"\xEF\xBF\xBF \xEF\xBF\xBE \xF4\x8F\xBF\xBF \xC2\x80\"},{\"name\":\"\"}]}}}",
          true),
        c("duplicate bus fields",
          R"({"success":1,"result":{"type":1,"status":[{"sno":1,"sno":2,"stop":"1","stop":null}]}})", false),
        c("duplicate station fields",
          R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"id":1,"id":"x","pos":[1,2],"pos":3}]}}})", false),
        c("duplicate lists", R"({"success":1,"result":{"type":1,"status":[{"sno":1}],"status":[{"sno":2}],
            "line_home":{"sta":[{"id":1}],"sta":"x"}}})",
          false),
        c("duplicate homes",
          R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"id":1}]},"line_home":{"line":{"id":3}}}})", false),
        c("duplicate results", R"({"success":1,"result":{"type":1,"status":[{"sno":1}]},"result":{"type":2}})", false),
        c("no result", R"({"success":1,"type":1,"status":[{"sno":5}],"line_home":{"sta":[{"id":6}]}})", true),
        c("null result", R"({"success":1,"result":null,"type":1,"status":[{"sno":5}]})", true),
        c("result of another type", R"({"success":1,"result":[1],"type":1,"status":[{"sno":5}]})", false),
        c("lists outside the payload", R"({"success":1,"status":[{"sno":5}],"result":{"type":1,"status":[{"sno":6}]}})",
          true),
        c("a failed reply", R"({"success":0,"result":{"type":1,"status":[{"sno":5}]}})", true),
        c("deeply nested unread values", nestedBus(1000).constData(), true),
        c("byte-order mark", "\xEF\xBB\xBF{\"success\":1,\"result\":{\"type\":1,\"status\":[{\"sno\":3}]}}", true),
        // Refused bodies.
        c("not JSON", "<html>busy</html>", false),
        c("a list", R"([{"success":1}])", false),
        c("cut short", R"({"success":1,"result":{"type":1,"status":[{"sno":1})", false),
        c("a number Qt takes and JSON does not", R"({"success":1,"result":{"type":1,"status":[{"sno":.5}]}})", false),
        c("a raw control character",
          "{\"success\":1,\"result\":{\"type\":1,\"line_home\":{\"sta\":[{\"name\":\"a\tb\"}]}}}", false),
        c("a bad escape", R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"name":"\a"}]}}})", false),
        c("bytes that are not UTF-8",
          "{\"success\":1,\"result\":{\"type\":1,\"line_home\":{\"sta\":[{\"name\":\"\xC0\xAF\"}]}}}", false),
        c("an encoded surrogate",
          "{\"success\":1,\"result\":{\"type\":1,\"line_home\":{\"sta\":[{\"name\":\"\xED\xA0\x80\"}]}}}", false),
        c("trailing comma", R"({"success":1,"result":{"type":1,"status":[{"sno":1},]}})", false),
        c("half a surrogate pair as a name",
          R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"name":"a\ud800b"}]}}})", false),
        c("half a surrogate pair in a value of no interest",
          R"({"success":1,"result":{"type":1,"status":[{"sno":1,"x":"\ude8c x"}]}})", false),
        c("a high half before a letter",
          R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"name":"\ud83d\u0041"}]}}})", false),
        // Numbers no double holds, where the lists are read and where nothing reads them.
        c("too large in a bus", R"({"success":1,"result":{"type":1,"status":[{"sno":1,"x":1e999}]}})", false),
        c("too large below zero in a vehicle",
          R"({"success":1,"result":{"type":1,"status":[{"vehicle":[{"dis":1,"x":-1e999}]}]}})", false),
        c("too large in a station", R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"id":1,"x":1E400}]}}})",
          false),
        c("too small in a station", R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"id":1,"x":1e-999}]}}})",
          false),
        c("too small below zero, deep in a bus",
          R"({"success":1,"result":{"type":1,"status":[{"sno":1,"x":[{"y":[-1e-999]}]}]}})", false),
        c("too small as a position", R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"pos":[1,1e-400]}]}}})",
          false),
        c("too small as a station id", R"({"success":1,"result":{"type":1,"line_home":{"sta":[{"id":-1e-999}]}}})",
          false),
        c("at the edges of a double", R"({"success":1,"result":{"type":1,"status":[{"sno":1.7976931348623157e308,
            "x":4.9e-324}],"line_home":{"sta":[{"id":0e999,"x":-0e-999,"pos":[1e308,-2.4703282292062328e-324]}]}}})",
          true),
        c("too deep", nestedBus(1100).constData(), false),
    };
}

// Hand-made cases come first, then the fixture files, then replies from the simulated city. Only
// line_full.json must be read from the bytes; the partial and fuzzy fixtures may be left to Qt.
QList<Case> allCases()
{
    QList<Case> cases = handMade();
    cases.append(Case{"line_full.json", TestSupport::fixture(QStringLiteral("line_full.json")), true});
    for (const char* name : {"line_partial.json", "line_fuzzy.json"})
        cases.append(Case{name, TestSupport::fixture(QString::fromLatin1(name)), false});
    // The simulated city's replies as its server sends them, and as its wrong-types fault
    // turns them.
    const citysim::City city = citysim::generateCity(11, 8, 60);
    // 8·3600 + 17·60 = 29820 seconds, which is 08:17.
    const citysim::SimClock clock(8 * 3600 + 17 * 60, 0);
    // Every third line of the city is used. line % 5 cycles the last argument through 0 to 4.
    for (int line = 0; line < city.lines.size(); line += 3) {
        const QByteArray body = wrapped(citysim::RealtimeReplies::lineFull(city, clock.now(), line, line % 5));
        cases.append(Case{"simulated line", body, true});
        // The scrambled copy of each body is not expected to be read from the bytes, only to match
        // Qt.
        cases.append(Case{"simulated line, wrong types", citysim::scrambleJsonTypes(body), false});
    }
    return cases;
}

TEST(LineReplyReader, GivesTheRecordQtsValuesGiveAndRefusesWhatTheyRefuse)
{
    // Acceptance, the success flag and the dumped line must all match. The read flag is checked
    // only for cases marked true, so a case marked false passes whether or not the lists were
    // read.
    for (const Case& c : allCases()) {
        SCOPED_TRACE(c.name);
        const Outcome qt = throughQt(c.body);
        const Outcome reader = throughReader(c.body);
        EXPECT_EQ(reader.accepted, qt.accepted);
        EXPECT_EQ(reader.success, qt.success);
        // Converting to std::string lets gtest print both dumps in full when they differ.
        EXPECT_EQ(reader.line.toStdString(), qt.line.toStdString());
        if (c.read) {
            EXPECT_TRUE(reader.listsRead) << "the lists were left to Qt";
        }
    }
}

}  // namespace
