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

// Triple-DES in CBC mode with PKCS7 padding. The key is made from `key`: of the SHA-1 digest of
// its UTF-8 bytes, bytes 0 to 15 and then bytes 0 to 7 again. The IV is the first 8 characters
// of the IV text of the app's settings (the one the credential cipher is given). encrypt: text
// in, standard Base64 out; decrypt: Base64 in, UTF-8 text out. Any failure gives the empty text.
QString encrypt(const QString& text, const QString& key);
QString decrypt(const QString& base64, const QString& key);

}  // namespace StringThreeDES
