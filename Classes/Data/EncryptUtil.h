#pragma once

#include <QString>

// The credential cipher's twin in CBC mode: Triple-DES with PKCS7 padding, the key the first 24
// bytes of the key text itself (not decoded), the IV the first 8 characters of the IV text of
// the app's settings for this cipher. Decipher (1): Base64 in, UTF-8 text out; encipher (0):
// text in, standard Base64 out. Any failure gives the empty text.
class EncryptUtil {
public:
    enum Operation : unsigned { Encrypt = 0, Decrypt = 1 };

    static QString encrypt(const QString& text, unsigned encryptOrDecrypt, const QString& key);
    // With the key text of the app's settings (the credential cipher's).
    static QString encryptWithText(const QString& text);
    static QString decryptWithText(const QString& text);
};
