#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

namespace citysim {

// One request as a handler reads it: the decoded query and form fields in their order, and
// the headers.
struct Call {
    QString method;
    QString path;
    QString query;  // raw
    QList<QPair<QString, QString>> params;
    QList<QPair<QString, QString>> headers;

    QString param(const QString& name) const;  // the first value; empty when absent
    bool has(const QString& name) const;
    QString header(const QString& name) const;  // case-insensitive
};

// What a handler answers.
struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    QString verdict = QStringLiteral("ok");
    // Beyond the content type and length. The body goes as it is: a handler that takes a Range
    // header answers it itself (a 206 slice, a 416); elsewhere the whole body answers a range.
    QList<QPair<QByteArray, QByteArray>> headers;

    bool isJson() const { return contentType.startsWith("application/json"); }

    // The envelope every JSON server of ours uses: {"success": 1, "message": "", "result": ...}.
    static Reply success(const QJsonValue& result);
    // {"success": 0, "message": text}, with the reason kept for the request log.
    static Reply failure(const QString& message, const QString& verdict, int status = 200);
    static Reply json(const QJsonObject& object);
    static Reply bytes(const QByteArray& body, const QByteArray& contentType);
};

// Splits "a=1&b=%E5%B5%98" (form encoding: "+" is a blank) into decoded UTF-8 pairs.
QList<QPair<QString, QString>> decodeForm(const QByteArray& text);

// The same JSON with its types changed the way a careless server changes them: numbers and
// booleans become texts, texts of digits become numbers and other texts numbers 0, and lists
// become objects keyed by position. The top-level object stays an object. Not JSON: unchanged.
QByteArray scrambleJsonTypes(const QByteArray& json);

}  // namespace citysim
