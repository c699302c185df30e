/*
 * Converts loosely typed JSON values into app values without ever failing. Numbers, numeric text
 * and booleans convert into one another. Null and undefined give the caller's absent value, while
 * arrays, objects and text that is no number give 0, false or empty. Integers are clamped to their
 * type's range rather than wrapping, and parseObject leaves strict parsing to JsonScanner.
 */
#include "Classes/Data/Json.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Core/JsonScanner.h"

namespace Json {

namespace {

std::optional<double> numberFromText(const QString& s)
{
    // Whitespace around the number is ignored; blank text counts as no number, not as 0.
    const QString t = s.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    // A result that is not finite is treated as no number.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

template <class Int>
Int clampToInt(double d)
{
    if (!std::isfinite(d))
        return 0;
    const double lo = double(std::numeric_limits<Int>::min());
    const double hi = double(std::numeric_limits<Int>::max());
    // Values at or past the limits saturate; for example, 1e20 as qint64 gives the largest qint64.
    // double(max) rounds up to 2^63 for qint64, and the >= test catches that value before the
    // cast.
    if (d <= lo)
        return std::numeric_limits<Int>::min();
    if (d >= hi)
        return std::numeric_limits<Int>::max();
    // The cast truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
    return Int(d);
}

}  // namespace

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // A whole value below 9e15 prints without a point, so 12.0 gives "12". Other values use the
    // shortest text that reads back to the same double, so 0.1 gives "0.1".
    if (value == std::floor(value) && std::fabs(value) < 9.0e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString text(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: return numberText(value.toDouble());
    // Booleans become "1" or "0", matching how int64Value reads them.
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return {};
    }
}

QString text(const QJsonObject& o, QLatin1StringView key, const QString& absent)
{
    // Through has, a null member also counts as absent and gives `absent` rather than empty text.
    return has(o, key) ? text(o.value(key)) : absent;
}

int intValue(const QJsonValue& value, int absent)
{
    // int64Value does the conversion, and the result is then clamped to int's range; for example,
    // 3000000000 gives 2147483647.
    const qint64 n = int64Value(value, absent);
    if (n < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    if (n > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(n);
}

qint64 int64Value(const QJsonValue& value, qint64 absent)
{
    switch (value.type()) {
    case QJsonValue::Double: return clampToInt<qint64>(value.toDouble());
    case QJsonValue::String: {
        bool ok = false;
        // Integer text is read exactly first, so ids beyond 2^53 keep every digit. Only text such
        // as "12.7" or "1e3" takes the double path, giving 12 and 1000.
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
        const auto d = numberFromText(value.toString());
        return d ? clampToInt<qint64>(*d) : 0;
    }
    case QJsonValue::Bool: return value.toBool() ? 1 : 0;
    case QJsonValue::Null:
    case QJsonValue::Undefined: return absent;
    default: return 0;
    }
}

double doubleValue(const QJsonValue& value, double absent)
{
    switch (value.type()) {
    case QJsonValue::Double: return value.toDouble();
    case QJsonValue::String: {
        const auto d = numberFromText(value.toString());
        return d ? *d : 0.0;
    }
    case QJsonValue::Bool: return value.toBool() ? 1.0 : 0.0;
    case QJsonValue::Null:
    case QJsonValue::Undefined: return absent;
    default: return 0.0;
    }
}

bool boolValue(const QJsonValue& value, bool absent)
{
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    // Any nonzero number is true.
    case QJsonValue::Double: return value.toDouble() != 0.0;
    case QJsonValue::String: {
        const QString s = value.toString().trimmed();
        // "true" in any letter case is true. "false" is no number and so reads as false. Numeric
        // text is true when nonzero, so "0.0" is false and "2" is true.
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        const auto d = numberFromText(s);
        return d && *d != 0.0;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: return absent;
    default: return false;
    }
}

int idValue(const QJsonValue& value)
{
    double d = 0.0;
    if (value.isDouble()) {
        d = value.toDouble();
    } else if (value.isString()) {
        const QString digits = value.toString().trimmed();
        // Only plain digit text of at most 10 characters is accepted; text with a sign or a point,
        // such as "-5" or "1.0", gives 0.
        if (digits.isEmpty() || digits.size() > 10
            || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return 0;
        d = digits.toDouble();
    } else {
        return 0;
    }
    // Valid ids are whole numbers from 1 to the largest int. Zero, fractions, negatives and
    // "9999999999" all give 0.
    if (!std::isfinite(d) || d != std::floor(d) || d < 1.0 || d > double(std::numeric_limits<int>::max()))
        return 0;
    return int(d);
}

bool has(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    // A member set to null counts as missing.
    return !v.isUndefined() && !v.isNull();
}

QJsonObject object(const QJsonObject& o, QLatin1StringView key)
{
    // A missing member, or one that is not an object, gives an empty object.
    return o.value(key).toObject();
}

QJsonArray array(const QJsonObject& o, QLatin1StringView key)
{
    return o.value(key).toArray();
}

QStringList textList(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonArray items = array(o, key);
    QStringList out;
    out.reserve(items.size());
    for (const QJsonValue& v : items) {
        // Only text and numbers are kept, numbers as their numberText form. Other items are
        // dropped, so an output index may differ from its source index.
        if (v.isString() || v.isDouble())
            out.append(text(v));
    }
    return out;
}

QList<double> numberList(const QJsonObject& o, QLatin1StringView key)
{
    // Every position of a reply is one: one allocation each, not one per growth.
    const QJsonArray items = array(o, key);
    QList<double> out;
    out.reserve(items.size());
    for (const QJsonValue& v : items) {
        // Text that is not a number is kept as 0.0 rather than dropped.
        if (v.isDouble() || v.isString())
            out.append(doubleValue(v));
    }
    return out;
}

std::optional<QJsonObject> parseObject(const QByteArray& body)
{
    // A direct pass-through to JsonScanner's strict parser.
    return JsonScanner::parseObject(body);
}

}  // namespace Json
