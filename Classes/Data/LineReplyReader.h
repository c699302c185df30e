#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <optional>

#include "Classes/Data/Model/StationTypePos.h"
#include "Classes/Data/Model/Status.h"

// A list of a line reply read straight from the body's bytes, by the rules the records use.
template <class Record>
struct ReadList {
    // True when the reply gave the list as a list and it was read here; its place in `reply`
    // then holds an empty list.
    bool read = false;
    // The object items as records; none when the list held items and none was an object.
    std::optional<QList<Record>> records;
};

// The two lists of a full real-time line reply that grow with the line: the buses ("status")
// and the stations ("line_home" → "sta") of its payload.
struct LineLists {
    ReadList<Status> status;
    ReadList<StationTypePos> sta;
};

// A line screen's reply: for a long line nearly all of the body is its buses and stations, and
// building Qt's values for them costs far more than the records themselves. The strict reader
// reads those two lists into records as it checks the body; Qt builds the values of the rest.
// Whatever this reading cannot take as the records would (a key given twice, a number Qt
// refuses, a text with escapes Qt does not take) leaves it to Qt's values of the whole body.
class LineReplyReader {
public:
    struct Reply {
        QJsonObject reply;
        LineLists lists;
    };
    // None when the body is not strict JSON or not an object, as for any other reply.
    static std::optional<Reply> read(const QByteArray& body);
};
