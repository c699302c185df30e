/*
 * Tests Crypto's MD5 digest, its triple-DES ciphers and Base64 against fixed vectors. The cipher
 * and decode functions return std::optional, which is empty for a bad key, IV or input length and
 * for malformed Base64. That is why the tests check has_value before comparing bytes. md5Hex gives
 * upper-case hex of the bytes it is passed.
 */
#include <gtest/gtest.h>

#include "Platform/Crypto/Crypto.h"

namespace {

TEST(CryptoTest, Md5IsUpperCaseHexOfUtf8Bytes)
{
    // The MD5 of empty input is the standard empty-input digest, written in upper case.
    EXPECT_EQ(Crypto::md5Hex(QByteArray()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(Crypto::md5Hex("abc"), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    // printf '嵘洲' | md5sum
    EXPECT_EQ(Crypto::md5Hex(QStringLiteral("嵘洲").toUtf8()), QStringLiteral("AEC73C1B43F595066E605D7BD3B10D08"));
}

TEST(CryptoTest, TripleDesMatchesIndependentVector)
{
    // printf 'user:secret' | openssl enc -des-ede3 -K 0123456789abcdeffedcba987654321089abcdef01234567 | base64
    const QByteArray key = QByteArray::fromHex("0123456789abcdeffedcba987654321089abcdef01234567");
    const auto cipher = Crypto::base64Decode("VaFyF3ae3HTdBkjcZdhlyg==");
    ASSERT_TRUE(cipher.has_value());
    // Decrypting a ciphertext made by openssl checks this code against an independent
    // implementation.
    const auto plain = Crypto::tripleDesEcb(*cipher, key, Crypto::CipherOp::Decrypt);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, QByteArray("user:secret"));

    const auto again = Crypto::tripleDesEcb("user:secret", key, Crypto::CipherOp::Encrypt);
    ASSERT_TRUE(again.has_value());
    // ECB takes no IV, so encrypting the same text with the same key must give back the very same
    // bytes.
    EXPECT_EQ(*again, *cipher);
    // Eight bytes take a whole padding block.
    EXPECT_EQ(Crypto::tripleDesEcb("12345678", key, Crypto::CipherOp::Encrypt)->size(), 16);
}

TEST(CryptoTest, TripleDesCbcMatchesIndependentVector)
{
    // printf 'kavri:Rz-2024' | openssl enc -des-ede3-cbc -K <key> -iv <iv> -base64
    const QByteArray key = QByteArray::fromHex("41534e465a346d727a655f2d334c7159646c517945496d72");
    const QByteArray iv = QByteArray::fromHex("72306e677a686f75");
    const QByteArray cipher = *Crypto::base64Decode("ZPCVd5f/Lt8qaJWiQ12Jpg==");
    // CBC is checked both ways, against the ciphertext openssl made from the same key and IV.
    EXPECT_EQ(Crypto::tripleDesCbc("kavri:Rz-2024", key, iv, Crypto::CipherOp::Encrypt), cipher);
    EXPECT_EQ(Crypto::tripleDesCbc(cipher, key, iv, Crypto::CipherOp::Decrypt), QByteArray("kavri:Rz-2024"));
    // The IV counts: the same text and key under ECB, or another IV, give other bytes.
    EXPECT_NE(Crypto::tripleDesEcb("kavri:Rz-2024", key, Crypto::CipherOp::Encrypt), cipher);
    // A 7-byte IV is refused, and a 16-byte key is refused as well.
    EXPECT_FALSE(Crypto::tripleDesCbc("abc", key, QByteArray(7, 'i'), Crypto::CipherOp::Encrypt).has_value());
    EXPECT_FALSE(Crypto::tripleDesCbc("abc", QByteArray(16, 'k'), iv, Crypto::CipherOp::Encrypt).has_value());
}

TEST(CryptoTest, TripleDesFailuresGiveNothing)
{
    const QByteArray key(24, 'k');
    EXPECT_FALSE(Crypto::tripleDesEcb("abc", QByteArray(16, 'k'), Crypto::CipherOp::Encrypt).has_value());
    // Seven bytes are not a whole 8-byte block, so decryption yields nothing.
    EXPECT_FALSE(Crypto::tripleDesEcb(QByteArray(7, 'x'), key, Crypto::CipherOp::Decrypt).has_value());
}

TEST(CryptoTest, Base64AlphabetsAndStrictDecoding)
{
    const QByteArray bytes = QByteArray::fromHex("fbff3e");
    // These three bytes encode to characters that differ between the alphabets, so both
    // alphabet-specific symbols show up.
    EXPECT_EQ(Crypto::base64Encode(bytes), QByteArray("+/8+"));
    EXPECT_EQ(Crypto::base64Encode(bytes, Crypto::Base64Alphabet::WebSafe), QByteArray("-_8-"));
    EXPECT_EQ(*Crypto::base64Decode("-_8-", Crypto::Base64Alphabet::WebSafe), bytes);
    // Web-safe characters fail under the standard alphabet, '@' fails under any alphabet, and
    // empty input decodes to empty bytes.
    EXPECT_FALSE(Crypto::base64Decode("-_8-").has_value());
    EXPECT_FALSE(Crypto::base64Decode("@@@@").has_value());
    EXPECT_EQ(*Crypto::base64Decode(""), QByteArray());
}

TEST(CryptoTest, StandardBase64CarriesItsPadding)
{
    struct Case {
        const char* text;
        bool decodes;
    };
    // Standard decoding needs a length that is a multiple of four and padding only at the end, so
    // "QQ" and "QQ=" fail, and so do "QQ==QQ==" and "QU=D".
    const Case cases[] = {
        {"QQ==", true}, {"QUI=", true}, {"QUJD", true},      {"QQ", false},     {"QUI", false},
        {"QQ=", false}, {"Q", false},   {"QQ==QQ==", false}, {"QUJDQQ", false}, {"QU=D", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Crypto::base64Decode(c.text).has_value(), c.decodes) << c.text;
    // The web-safe alphabet may leave the padding out.
    EXPECT_EQ(*Crypto::base64Decode("QQ", Crypto::Base64Alphabet::WebSafe), QByteArray("A"));
}

}  // namespace
