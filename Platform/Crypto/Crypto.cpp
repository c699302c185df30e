/*
 * Wraps OpenSSL's one-shot EVP digest and cipher calls and Qt's Base64 codec, and turns every
 * failure into an empty string or nullopt rather than partial output. Both Triple-DES modes share
 * one helper that checks the key length, runs init, update and final on a context that unique_ptr
 * frees, and trims the buffer to the bytes written.
 */
#include "Platform/Crypto/Crypto.h"

#include <openssl/evp.h>

#include <memory>

namespace Crypto {

QString md5Hex(const QByteArray& data)
{
    // EVP_MAX_MD_SIZE fits any digest; MD5 fills 16 bytes, which become 32 hex digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), size_t(data.size()), digest, &length, EVP_md5(), nullptr) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex().toUpper());
}

namespace {

std::optional<QByteArray> tripleDes(const EVP_CIPHER* cipher, const QByteArray& input, const QByteArray& key24,
                                    const unsigned char* iv, CipherOp op)
{
    if (key24.size() != 24)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx)
        return std::nullopt;
    const int enc = op == CipherOp::Encrypt ? 1 : 0;
    const auto* key = reinterpret_cast<const unsigned char*>(key24.constData());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key, iv, enc) != 1)
        return std::nullopt;
    // PKCS7 padding adds at most one 8-byte block, so 16 spare bytes cover it: 10 bytes in gives 8
    // bytes from update and 8 from final, 16 out.
    QByteArray out(input.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         int(input.size()))
        != 1)
        return std::nullopt;
    // On decryption, bad padding from a wrong key fails here.
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &tail) != 1)
        return std::nullopt;
    out.resize(written + tail);
    return out;
}

}  // namespace

std::optional<QByteArray> tripleDesEcb(const QByteArray& input, const QByteArray& key24, CipherOp op)
{
    return tripleDes(EVP_des_ede3_ecb(), input, key24, nullptr, op);
}

std::optional<QByteArray> tripleDesCbc(const QByteArray& input, const QByteArray& key24, const QByteArray& iv8,
                                       CipherOp op)
{
    if (iv8.size() != 8)
        return std::nullopt;
    return tripleDes(EVP_des_ede3_cbc(), input, key24, reinterpret_cast<const unsigned char*>(iv8.constData()), op);
}

std::optional<QByteArray> base64Decode(const QByteArray& text, Base64Alphabet alphabet)
{
    QByteArray::Base64Options options = QByteArray::AbortOnBase64DecodingErrors;
    if (alphabet == Base64Alphabet::WebSafe)
        options |= QByteArray::Base64UrlEncoding;
    // Qt takes standard Base64 without its "=" padding too; the standard form always has it,
    // so a text of any other length is not one.
    else if (text.size() % 4 != 0)
        return std::nullopt;
    // The result converts to false when decoding failed.
    auto result = QByteArray::fromBase64Encoding(text, options);
    if (!result)
        return std::nullopt;
    return *result;
}

QByteArray base64Encode(const QByteArray& data, Base64Alphabet alphabet)
{
    // Web-safe output keeps its "=" padding, since only Base64UrlEncoding is set.
    return alphabet == Base64Alphabet::WebSafe ? data.toBase64(QByteArray::Base64UrlEncoding) : data.toBase64();
}

}  // namespace Crypto
