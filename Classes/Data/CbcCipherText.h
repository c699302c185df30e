#pragma once

#include <QByteArray>
#include <QString>

// Texts through Triple-DES in CBC mode with PKCS7 padding, as the two CBC ciphers of the app
// (StringThreeDES::encrypt/decrypt, EncryptUtil) use it. Any failure (a key that is not 24
// bytes, an IV that is not 8, bad Base64, a wrong key, output that is not UTF-8) gives the
// empty text, never a null one.
namespace CbcCipherText {

// The text's UTF-8 bytes enciphered, as standard Base64.
QString encipher(const QString& text, const QByteArray& key24, const QByteArray& iv8);
// Standard Base64 deciphered, read as UTF-8. Empty or bad Base64 gives the empty text.
QString decipher(const QString& base64, const QByteArray& key24, const QByteArray& iv8);

}  // namespace CbcCipherText
