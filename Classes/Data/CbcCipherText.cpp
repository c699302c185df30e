/*
 * Wraps the platform's Triple-DES CBC cipher with UTF-8 conversion and standard Base64, and turns
 * every failure into the empty text.
 */
#include "Classes/Data/CbcCipherText.h"

#include <QStringDecoder>

#include "Platform/Crypto/Crypto.h"

namespace CbcCipherText {

QString encipher(const QString& text, const QByteArray& key24, const QByteArray& iv8)
{
    const auto cipher = Crypto::tripleDesCbc(text.toUtf8(), key24, iv8, Crypto::CipherOp::Encrypt);
    if (!cipher)
        return QStringLiteral("");
    return QString::fromLatin1(Crypto::base64Encode(*cipher, Crypto::Base64Alphabet::Standard));
}

QString decipher(const QString& base64, const QByteArray& key24, const QByteArray& iv8)
{
    const auto cipher = Crypto::base64Decode(base64.toUtf8(), Crypto::Base64Alphabet::Standard);
    // An empty decode is rejected here, so empty input never reaches the cipher.
    if (!cipher || cipher->isEmpty())
        return QStringLiteral("");
    const auto plain = Crypto::tripleDesCbc(*cipher, key24, iv8, Crypto::CipherOp::Decrypt);
    if (!plain)
        return QStringLiteral("");
    // The whole plaintext is decoded at once. If it holds invalid UTF-8, hasError is set and the
    // result is dropped instead of being returned with replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*plain);
    if (utf8.hasError())
        return QStringLiteral("");
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace CbcCipherText
