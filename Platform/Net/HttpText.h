#pragma once

#include <QByteArray>
#include <QString>

// The text of a reply body. The charset the content type names wins when it is one we know;
// otherwise the body is UTF-8 (the servers send JSON, much of it Chinese), and only a body that
// is not valid UTF-8 is read as ISO Latin-1 so that no byte is lost.
namespace HttpText {

// The charset parameter of a content type, lower-cased and unquoted; empty when none.
QByteArray charsetOf(const QByteArray& contentType);

QString decode(const QByteArray& body, const QByteArray& contentType);

}  // namespace HttpText
