/*
 * Passes text through CbcCipherText using a 24-byte key and an IV cut from the app's settings.
 */
#include "Classes/Data/EncryptUtil.h"

#include "Classes/Data/CbcCipherText.h"
#include "Platform/Core/Config.h"

QString EncryptUtil::encrypt(const QString& text, unsigned encryptOrDecrypt, const QString& key)
{
    const QByteArray keyBytes = key.toUtf8();
    // A key shorter than 24 UTF-8 bytes gives the empty text for either operation; a longer key is
    // cut to its first 24 bytes.
    if (keyBytes.size() < 24)
        return QStringLiteral("");
    const QByteArray key24 = keyBytes.left(24);
    const QByteArray iv = Config::shared().value(Config::kEncryptUtilIv).left(8).toUtf8();
    if (encryptOrDecrypt == Decrypt)
        return CbcCipherText::decipher(text, key24, iv);
    if (encryptOrDecrypt == Encrypt)
        return CbcCipherText::encipher(text, key24, iv);
    // Any operation value other than 0 or 1.
    return QStringLiteral("");
}

QString EncryptUtil::encryptWithText(const QString& text)
{
    return encrypt(text, Encrypt, Config::shared().value(Config::kDesKey));
}

QString EncryptUtil::decryptWithText(const QString& text)
{
    return encrypt(text, Decrypt, Config::shared().value(Config::kDesKey));
}
