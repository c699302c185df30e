#pragma once

#include <QString>

// The city server's credential arrives enciphered with Triple-DES (ECB, PKCS7 padding) as
// standard Base64; the key text is web-safe Base64 of the 24-byte key. The IV text is part of
// the call's shape only: ECB uses none.
class TripleDES {
public:
    enum Operation : unsigned { Encrypt = 0, Decrypt = 1 };

    // Decipher (1): Base64 in, UTF-8 text out. Encipher (0): text in, Base64 out. Any failure
    // (empty or bad Base64, a key that is not 24 bytes, a wrong key, output that is not UTF-8)
    // gives the empty text.
    static QString tripleDES(const QString& plainText, unsigned encryptOrDecrypt, const QString& key,
                             const QString& ivString);

    // The same with the key and IV texts of the app's settings.
    static QString tripleDES(const QString& plainText, unsigned encryptOrDecrypt);
};
