/*
 * Decodes the key text, runs Triple-DES in ECB mode through the Crypto layer and turns each
 * failure into the empty text; the two-argument overload only supplies the settings' key and IV
 * texts.
 */
#include "Classes/Data/TripleDES.h"

#include <QStringDecoder>

#include "Platform/Core/Config.h"
#include "Platform/Crypto/Crypto.h"

namespace {

std::optional<QByteArray> keyBytes(const QString& key)
{
    const auto decoded = Crypto::base64Decode(key.toUtf8(), Crypto::Base64Alphabet::WebSafe);
    // A decoded key shorter than 24 bytes fails; a longer one keeps its first 24.
    if (!decoded || decoded->size() < 24)
        return std::nullopt;
    return decoded->left(24);
}

QString decipher(const QString& input, const QByteArray& key)
{
    const auto cipher = Crypto::base64Decode(input.toUtf8(), Crypto::Base64Alphabet::Standard);
    // Bad Base64 and an empty cipher text both end here with a null text, which tripleDES turns
    // into the empty one.
    if (!cipher || cipher->isEmpty())
        return {};
    const auto plain = Crypto::tripleDesEcb(*cipher, key, Crypto::CipherOp::Decrypt);
    if (!plain)
        return {};
    // Stateless, so the error check below judges only these bytes; invalid UTF-8 gives the empty
    // text, not text with replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(*plain);
    if (utf8.hasError())
        return {};
    return text;
}

QString encipher(const QString& input, const QByteArray& key)
{
    const auto cipher = Crypto::tripleDesEcb(input.toUtf8(), key, Crypto::CipherOp::Encrypt);
    if (!cipher)
        return {};
    return QString::fromLatin1(Crypto::base64Encode(*cipher, Crypto::Base64Alphabet::Standard));
}

}  // namespace

QString TripleDES::tripleDES(const QString& plainText, unsigned encryptOrDecrypt, const QString& key,
                             const QString& ivString)
{
    Q_UNUSED(ivString);  // ECB mode has no IV
    const auto k = keyBytes(key);
    if (!k)
        return QStringLiteral("");
    QString out;
    // Any value other than 0 or 1 leaves out null, so it also returns the empty text.
    if (encryptOrDecrypt == Decrypt)
        out = decipher(plainText, *k);
    else if (encryptOrDecrypt == Encrypt)
        out = encipher(plainText, *k);
    // Callers build a header from the result at once: never hand them a null text.
    return out.isNull() ? QStringLiteral("") : out;
}

QString TripleDES::tripleDES(const QString& plainText, unsigned encryptOrDecrypt)
{
    const Config config = Config::shared();
    return tripleDES(plainText, encryptOrDecrypt, config.value(Config::kDesKey), config.value(Config::kDesIv));
}
