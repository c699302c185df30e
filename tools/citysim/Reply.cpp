/*
 * Builds the JSON replies that handlers return and reads the requests they receive. Call looks up
 * query and form fields by exact name and headers case-insensitively, and each lookup returns the
 * first match. Reply's factories wrap results in the success or failure envelope and serialize it
 * compactly through json. decodeForm turns form or query text into the ordered pairs that Call
 * holds, and scrambleJsonTypes recursively rewrites the value types of a finished JSON body.
 */
#include "tools/citysim/Reply.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace citysim {

QString Call::param(const QString& name) const
{
    // Fields keep their order and may repeat, and the first one wins, so "a=1&a=2" gives "1".
    for (const auto& [k, v] : params) {
        if (k == name)
            return v;
    }
    return {};
}

bool Call::has(const QString& name) const
{
    for (const auto& p : params) {
        if (p.first == name)
            return true;
    }
    return false;
}

QString Call::header(const QString& name) const
{
    for (const auto& [k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

Reply Reply::success(const QJsonValue& result)
{
    return json(QJsonObject{
        {QStringLiteral("success"), 1}, {QStringLiteral("message"), QString()}, {QStringLiteral("result"), result}});
}

Reply Reply::failure(const QString& message, const QString& verdict, int status)
{
    // The status stays 200 unless one is given, so a refusal still goes out as HTTP 200 with
    // success 0; the verdict is only for the request log.
    Reply r = json(QJsonObject{{QStringLiteral("success"), 0}, {QStringLiteral("message"), message}});
    r.status = status;
    r.verdict = verdict;
    return r;
}

Reply Reply::json(const QJsonObject& object)
{
    Reply r;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

Reply Reply::bytes(const QByteArray& body, const QByteArray& contentType)
{
    Reply r;
    r.body = body;
    r.contentType = contentType;
    return r;
}

QList<QPair<QString, QString>> decodeForm(const QByteArray& text)
{
    QList<QPair<QString, QString>> out;
    for (const QByteArray& part : text.split('&')) {
        // Empty parts, as in "a=1&&b=2" or after a trailing "&", are skipped.
        if (part.isEmpty())
            continue;
        const int eq = part.indexOf('=');
        // Plus signs become blanks before percent decoding, so an encoded "%2B" survives as a
        // literal "+".
        auto decode
            = [](QByteArray raw) { return QString::fromUtf8(QByteArray::fromPercentEncoding(raw.replace('+', ' '))); };
        // Only the first "=" splits a part: "x=a=b" gives ("x", "a=b"), and a bare "b" gives ("b",
        // "").
        if (eq < 0)
            out.append({decode(part), QString()});
        else
            out.append({decode(part.left(eq)), decode(part.mid(eq + 1))});
    }
    return out;
}

namespace {
QJsonValue scramble(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Fifteen significant digits turn 0.1 into "0.1" and 3 into "3".
    case QJsonValue::Double: return QString::number(value.toDouble(), 'g', 15);
    case QJsonValue::String: {
        bool ok = false;
        const double n = value.toString().toDouble(&ok);
        return ok ? n : 0.0;
    }
    case QJsonValue::Array: {
        QJsonObject out;
        const QJsonArray list = value.toArray();
        // Array positions become the keys "0", "1" and so on, in order.
        for (int i = 0; i < list.size(); ++i)
            out.insert(QString::number(i), scramble(list[i]));
        return out;
    }
    case QJsonValue::Object: {
        QJsonObject out;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), scramble(it.value()));
        return out;
    }
    default: return value;
    }
}
}  // namespace

QByteArray scrambleJsonTypes(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Input that fails to parse is returned byte for byte.
    if (error.error != QJsonParseError::NoError)
        return json;
    const QJsonValue root = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    const QJsonValue scrambled = scramble(root);
    return QJsonDocument(scrambled.isObject() ? scrambled.toObject() : QJsonObject{{QStringLiteral("0"), scrambled}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace citysim
