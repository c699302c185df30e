/*
 * Filters a recorded NMEA log line by line. kindOf picks out the position sentences by their name,
 * checkedBody verifies their checksum, and split cuts the body into comma fields. isPosition and
 * isCoordinate then check the four position fields at the offset each kind puts them.
 * usableSentences keeps the lines that pass, rewritten with CR LF endings, and reports whether any
 * of them carried a position.
 */
#include "Platform/Location/NmeaLog.h"

#include <QList>

namespace {

enum class Kind { Other, Rmc, Gga, Gll };

Kind kindOf(QByteArrayView line)
{
    // "$" and a two-letter talker come before the sentence name.
    if (line.size() < 7 || line.at(0) != '$')
        return Kind::Other;
    // The name follows "$" and the two talker letters: "$GNRMC,…" gives "RMC". The size check
    // above keeps this slice in range.
    const QByteArrayView name = line.sliced(3, 3);
    if (name == "RMC")
        return Kind::Rmc;
    if (name == "GGA")
        return Kind::Gga;
    if (name == "GLL")
        return Kind::Gll;
    return Kind::Other;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The body between "$" and "*" when the two hex digits after "*" are its XOR checksum.
bool checkedBody(QByteArrayView line, QByteArrayView* body)
{
    const qsizetype star = line.lastIndexOf('*');
    // star < 1 rejects a "*" right at the start; the size test demands exactly two characters
    // after it, so trailing text fails.
    if (star < 1 || line.size() != star + 3)
        return false;
    const int high = hexValue(line.at(star + 1));
    const int low = hexValue(line.at(star + 2));
    if (high < 0 || low < 0)
        return false;
    unsigned char sum = 0;
    // XOR of every byte strictly between "$" and "*": a body of "A" (0x41) needs the digits "41".
    for (qsizetype i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line.at(i));
    if (sum != high * 16 + low)
        return false;
    *body = line.sliced(1, star - 1);
    return true;
}

// The pieces between the separators, empty ones included.
QList<QByteArrayView> split(QByteArrayView text, char separator)
{
    QList<QByteArrayView> pieces;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(separator, from);
        if (at < 0) {
            // A text with no separator gives one piece; "a,,b" gives "a", "" and "b", and a
            // trailing separator gives a trailing empty piece.
            pieces.append(text.sliced(from));
            return pieces;
        }
        pieces.append(text.sliced(from, at - from));
        from = at + 1;
    }
}

bool allDigits(QByteArrayView text)
{
    // An empty field fails, so a blank coordinate or quality is rejected.
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// "ddmm.mmmm" (degreeDigits 2) or "dddmm.mmmm" (3): no sign, minutes below 60, at most
// maxDegrees in all.
bool isCoordinate(QByteArrayView field, int degreeDigits, int maxDegrees)
{
    const qsizetype dot = field.indexOf('.');
    const QByteArrayView whole = dot < 0 ? field : field.first(dot);
    // "4807.038" with 2 degree digits gives the whole part "4807": exactly four digits, as
    // required.
    if (whole.size() != degreeDigits + 2 || !allDigits(whole))
        return false;
    if (dot >= 0 && !allDigits(field.sliced(dot + 1)))
        return false;
    const double degrees = whole.first(degreeDigits).toInt();
    // For "4807.038": degrees 48, minutes 07.038, total 48 + 7.038/60 ≈ 48.117.
    const double minutes = field.sliced(degreeDigits).toDouble();
    if (minutes >= 60.0)
        return false;
    // The limit applies to the total: "9000.000" passes as a latitude, while "9000.5" (≈ 90.008)
    // fails.
    return degrees + minutes / 60.0 <= maxDegrees;
}

bool isPosition(const QList<QByteArrayView>& fields, qsizetype at)
{
    if (fields.size() < at + 4)
        return false;
    return isCoordinate(fields[at], 2, 90) && (fields[at + 1] == "N" || fields[at + 1] == "S")
        && isCoordinate(fields[at + 2], 3, 180) && (fields[at + 3] == "E" || fields[at + 3] == "W");
}

}  // namespace

namespace NmeaLog {

bool isUsableSentence(QByteArrayView line)
{
    const Kind kind = kindOf(line);
    // Sentences other than the three position kinds pass without a checksum check.
    if (kind == Kind::Other)
        return true;
    QByteArrayView body;
    if (!checkedBody(line, &body))
        return false;
    const QList<QByteArrayView> fields = split(body, ',');
    switch (kind) {
    case Kind::Rmc:  // name, time, status, position
        // Fields: 0 name, 1 time, 2 status, 3 to 6 position.
        return fields.size() > 2 && fields[2] == "A" && isPosition(fields, 3);
    case Kind::Gga:  // name, time, position, quality
        // Fields: 0 name, 1 time, 2 to 5 position, 6 quality; allDigits keeps "" or "x" from
        // counting.
        return isPosition(fields, 2) && fields.size() > 6 && allDigits(fields[6]) && fields[6].toInt() > 0;
    case Kind::Gll:  // name, position, time, status
        // Fields: 0 name, 1 to 4 position, 5 time, 6 status.
        return isPosition(fields, 1) && fields.size() > 6 && fields[6] == "A";
    case Kind::Other: break;
    }
    return true;
}

QByteArray usableSentences(const QByteArray& log, bool* hasFix)
{
    QByteArray out;
    bool fix = false;
    for (QByteArrayView line : split(log, '\n')) {
        // Trimming drops the CR of CR LF input; a kept CR would break the "exactly two digits
        // after *" test.
        line = line.trimmed();
        if (line.isEmpty() || !isUsableSentence(line))
            continue;
        // Only a passing RMC, GGA or GLL counts as a fix; other passing sentences are kept but do
        // not set it.
        fix = fix || kindOf(line) != Kind::Other;
        out.append(line.data(), line.size());
        out.append("\r\n");
    }
    if (hasFix)
        *hasFix = fix;
    return out;
}

}  // namespace NmeaLog
