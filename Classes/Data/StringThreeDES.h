#pragma once

#include <QString>
#include <QStringList>

// Text helpers the databases use beside the credential cipher.
namespace StringThreeDES {

// The text made safe inside a quoted SQL literal that uses "/" as its LIKE escape: "'" doubled,
// then "/" doubled, then "/" put before "[", "]", "%", "&" and "_".
QString toSQLString(const QString& text);

// The digit groups of a line name: everything but 0-9 and "," removed, the rest split at ",".
// A name without digits gives one empty text.
QStringList getOnlyNum(const QString& text);

// SHA-1 of the UTF-8 bytes as 40 lower-case hex digits.
QString sha1(const QString& text);

}  // namespace StringThreeDES
