#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Reading server JSON into records. An absent key and null read alike: an empty (null) text,
// 0, false or an empty list. A number where a text is expected becomes its shortest text; a
// text of digits where a number is expected becomes that number. Nothing here throws or
// asserts on outside input.
namespace Json {

QString text(const QJsonValue& value);
int intValue(const QJsonValue& value, int absent = 0);
qint64 int64Value(const QJsonValue& value, qint64 absent = 0);
double doubleValue(const QJsonValue& value, double absent = 0.0);
bool boolValue(const QJsonValue& value, bool absent = false);
// An id: a positive whole number that fits an int, as a number or a text of digits ("12").
// Anything else (true, 1.5, 0, -1, 2147483648, "12a", a list) is no id and gives 0.
int idValue(const QJsonValue& value);

inline QString text(const QJsonObject& o, QLatin1StringView key)
{
    return text(o.value(key));
}
// The text, or `absent` when the key is missing or null (e.g. "" where a record wants the
// empty text rather than none).
QString text(const QJsonObject& o, QLatin1StringView key, const QString& absent);
inline int intValue(const QJsonObject& o, QLatin1StringView key, int absent = 0)
{
    return intValue(o.value(key), absent);
}
inline qint64 int64Value(const QJsonObject& o, QLatin1StringView key, qint64 absent = 0)
{
    return int64Value(o.value(key), absent);
}
inline double doubleValue(const QJsonObject& o, QLatin1StringView key, double absent = 0.0)
{
    return doubleValue(o.value(key), absent);
}
inline bool boolValue(const QJsonObject& o, QLatin1StringView key, bool absent = false)
{
    return boolValue(o.value(key), absent);
}
inline int idValue(const QJsonObject& o, QLatin1StringView key)
{
    return idValue(o.value(key));
}

// True when the key is present and not null.
bool has(const QJsonObject& o, QLatin1StringView key);

// The object or list under a key; empty when absent or of another type.
QJsonObject object(const QJsonObject& o, QLatin1StringView key);
QJsonArray array(const QJsonObject& o, QLatin1StringView key);

// A list of texts (numbers become texts, other items are skipped).
QStringList textList(const QJsonObject& o, QLatin1StringView key);
QList<double> numberList(const QJsonObject& o, QLatin1StringView key);

// Records from a list of objects: every item that is an object becomes Record::initWithDictionary(item).
template <class Record>
QList<Record> records(const QJsonArray& items)
{
    QList<Record> out;
    out.reserve(items.size());
    for (const QJsonValue& item : items) {
        if (item.isObject())
            out.append(Record::initWithDictionary(item.toObject()));
    }
    return out;
}

template <class Record>
QList<Record> records(const QJsonObject& o, QLatin1StringView key)
{
    return records<Record>(array(o, key));
}

// Parses a reply body. nullopt when it is not a JSON object, or not strict JSON (RFC 8259,
// UTF-8) at all.
std::optional<QJsonObject> parseObject(const QByteArray& body);

// The shortest text of a number ("12", "0.1", "116.404").
QString numberText(double value);

}  // namespace Json
