#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Digests, the Triple-DES cipher and Base64, over OpenSSL 3's libcrypto.
namespace Crypto {

// MD5 of the bytes as 32 upper-case hex digits.
QString md5Hex(const QByteArray& data);

enum class CipherOp { Encrypt, Decrypt };

// Triple-DES (three 8-byte keys, 24 bytes) in ECB mode with PKCS7 padding. nullopt when the
// key is not 24 bytes or the cipher fails (a wrong key usually shows as a bad padding block).
std::optional<QByteArray> tripleDesEcb(const QByteArray& input, const QByteArray& key24, CipherOp op);
// The same in CBC mode with an 8-byte IV; nullopt also when the IV is not 8 bytes.
std::optional<QByteArray> tripleDesCbc(const QByteArray& input, const QByteArray& key24, const QByteArray& iv8,
                                       CipherOp op);

enum class Base64Alphabet { Standard, WebSafe };

// Strict decoding: nullopt on characters outside the alphabet or bad padding. Standard Base64
// carries its "=" padding; it may be omitted in the web-safe alphabet.
std::optional<QByteArray> base64Decode(const QByteArray& text, Base64Alphabet alphabet = Base64Alphabet::Standard);
QByteArray base64Encode(const QByteArray& data, Base64Alphabet alphabet = Base64Alphabet::Standard);

}  // namespace Crypto
