#include <gtest/gtest.h>

#include "Classes/Data/EncryptUtil.h"
#include "Classes/Data/StringThreeDES.h"
#include "Classes/Data/TripleDES.h"
#include "Platform/Core/Config.h"

namespace {

// Key 0123456789abcdef fedcba9876543210 89abcdef01234567 in web-safe Base64; the cipher texts
// below were made with `openssl enc -des-ede3 -K <hex> -nosalt -base64`.
const QString kKey = QStringLiteral("ASNFZ4mrze_-3LqYdlQyEImrze8BI0Vn");
const QString kIv = QStringLiteral("AAECAwQFBgc=");

TEST(TripleDESTest, DeciphersAnOpensslVectorExactly)
{
    EXPECT_EQ(TripleDES::tripleDES(QStringLiteral("a+5u9CUOybXQf6Qtl/MSrBdAgh3+1c4T"), TripleDES::Decrypt, kKey, kIv),
              QStringLiteral("demo-user:嵘洲2024"));
}

TEST(TripleDESTest, DeciphersPaddedBase64)
{
    EXPECT_EQ(TripleDES::tripleDES(QStringLiteral("P5puUxYh+Pv5w+H0HCbYaA=="), TripleDES::Decrypt, kKey, kIv),
              QStringLiteral("rider:嵘洲"));
}

TEST(TripleDESTest, EnciphersEightBytesIntoTwoBlocks)
{
    const QString cipher = TripleDES::tripleDES(QStringLiteral("12345678"), TripleDES::Encrypt, kKey, kIv);
    EXPECT_EQ(cipher, QStringLiteral("UAh3y3uVvAxFXPUvNn07NQ=="));
    EXPECT_EQ(cipher.size(), 24);
    EXPECT_EQ(TripleDES::tripleDES(cipher, TripleDES::Decrypt, kKey, kIv), QStringLiteral("12345678"));
}

TEST(TripleDESTest, EveryFailureGivesTheEmptyText)
{
    struct Case {
        const char* what;
        QString input;
        QString key;
        unsigned op;
    };
    const Case cases[] = {
        {"empty input", QString(), kKey, TripleDES::Decrypt},
        {"not Base64", QStringLiteral("!!not base64!!"), kKey, TripleDES::Decrypt},
        {"not whole blocks", QStringLiteral("YWJj"), kKey, TripleDES::Decrypt},
        // "P5puUxYh+Pv5w+H0HCbYaA==" deciphers to "rider:嵘洲"; without its padding it is no
        // standard Base64.
        {"Base64 without its padding", QStringLiteral("P5puUxYh+Pv5w+H0HCbYaA"), kKey, TripleDES::Decrypt},
        {"enciphered with another key", QStringLiteral("YBTef24CR6I="), kKey, TripleDES::Decrypt},
        {"plain bytes not UTF-8", QStringLiteral("4+K849jR58E="), kKey, TripleDES::Decrypt},
        {"short key", QStringLiteral("a+5u9CUOybXQf6Qtl/MSrBdAgh3+1c4T"), QStringLiteral("ASNFZ4mr"),
         TripleDES::Decrypt},
        {"key not Base64", QStringLiteral("a+5u9CUOybXQf6Qtl/MSrBdAgh3+1c4T"), QStringLiteral("*"), TripleDES::Decrypt},
        {"unknown operation", QStringLiteral("a+5u9CUOybXQf6Qtl/MSrBdAgh3+1c4T"), kKey, 7},
    };
    for (const Case& c : cases) {
        const QString out = TripleDES::tripleDES(c.input, c.op, c.key, kIv);
        EXPECT_TRUE(out.isEmpty()) << c.what;
        EXPECT_FALSE(out.isNull()) << c.what;
    }
}

TEST(TripleDESTest, ReadsKeyAndIvFromSettings)
{
    const Config saved = Config::shared();
    Config config;
    config.set(Config::kDesKey, kKey);
    config.set(Config::kDesIv, kIv);
    Config::setShared(config);
    EXPECT_EQ(TripleDES::tripleDES(QStringLiteral("a+5u9CUOybXQf6Qtl/MSrBdAgh3+1c4T"), TripleDES::Decrypt),
              QStringLiteral("demo-user:嵘洲2024"));
    Config::setShared(Config());
    EXPECT_EQ(TripleDES::tripleDES(QStringLiteral("a+5u9CUOybXQf6Qtl/MSrBdAgh3+1c4T"), TripleDES::Decrypt),
              QString(""));
    Config::setShared(saved);
}

// The CBC ciphers. Vectors from `openssl enc -des-ede3-cbc -K <key hex> -iv <iv hex> -base64`:
// for encrypt/decrypt the key is the SHA-1 of "kavri-key" (bytes 0-15, then 0-7:
// 09583ec1cd6f4470734395cde194b64a09583ec1cd6f4470) and the IV the first 8 characters of kIv
// ("AAECAwQF"); for EncryptUtil the key is the first 24 characters of kKey and the IV
// "r0ngzhou", the first 8 of its 11-character IV text.
struct CbcTest : ::testing::Test {
    Config saved = Config::shared();
    void SetUp() override
    {
        Config config;
        config.set(Config::kDesKey, kKey);
        config.set(Config::kDesIv, kIv);
        config.set(Config::kEncryptUtilIv, QStringLiteral("r0ngzhou-iv"));
        Config::setShared(config);
    }
    void TearDown() override { Config::setShared(saved); }
};

TEST_F(CbcTest, EncryptWithKeyMatchesOpensslVectors)
{
    struct Case {
        QString plain;
        QString cipher;
    };
    const Case cases[] = {
        {QStringLiteral("嵘洲公交 1路"), QStringLiteral("efJO3Btp4yqOzZpgqk9OsG3/KPVN+ypq")},
        {QStringLiteral("12345678"), QStringLiteral("kbQK0IXIdliUZjbrcR5J4A==")},  // a whole padding block
        {QStringLiteral(""), QStringLiteral("Vp20CSjv2lQ=")},
    };
    const QString key = QStringLiteral("kavri-key");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain.toStdString());
        EXPECT_EQ(StringThreeDES::encrypt(c.plain, key), c.cipher);
        EXPECT_EQ(StringThreeDES::decrypt(c.cipher, key), c.plain);
    }
    // Failures give the empty text: another key, text that is not Base64, nothing at all.
    EXPECT_EQ(StringThreeDES::decrypt(cases[0].cipher, QStringLiteral("other-key")), QStringLiteral(""));
    EXPECT_EQ(StringThreeDES::decrypt(QStringLiteral("not Base64!"), key), QStringLiteral(""));
    EXPECT_EQ(StringThreeDES::decrypt(QString(), key), QStringLiteral(""));
    EXPECT_FALSE(StringThreeDES::decrypt(QString(), key).isNull());
}

TEST_F(CbcTest, EncryptUtilMatchesOpensslVectors)
{
    const QString cipher = QStringLiteral("ZPCVd5f/Lt8qaJWiQ12Jpg==");
    EXPECT_EQ(EncryptUtil::encryptWithText(QStringLiteral("kavri:Rz-2024")), cipher);
    EXPECT_EQ(EncryptUtil::decryptWithText(cipher), QStringLiteral("kavri:Rz-2024"));
    EXPECT_EQ(EncryptUtil::encrypt(QStringLiteral("12345678"), EncryptUtil::Encrypt, kKey),
              QStringLiteral("CfSNqnJLsFcUoF37u34f3g=="));
    EXPECT_EQ(EncryptUtil::encrypt(cipher, EncryptUtil::Decrypt, kKey), QStringLiteral("kavri:Rz-2024"));
    // Only the first 24 characters of the key text are the key.
    EXPECT_EQ(EncryptUtil::encrypt(cipher, EncryptUtil::Decrypt, kKey.left(24) + QStringLiteral("xyz")),
              QStringLiteral("kavri:Rz-2024"));
    // Not the ECB credential cipher: the same key text there gives other bytes.
    EXPECT_NE(TripleDES::tripleDES(QStringLiteral("kavri:Rz-2024"), TripleDES::Encrypt), cipher);

    EXPECT_EQ(EncryptUtil::encrypt(QStringLiteral("x"), EncryptUtil::Encrypt, QStringLiteral("short")),
              QStringLiteral(""));
    EXPECT_EQ(EncryptUtil::encrypt(QStringLiteral("x"), 7, kKey), QStringLiteral(""));
    Config withoutIv;
    withoutIv.set(Config::kDesKey, kKey);
    Config::setShared(withoutIv);
    EXPECT_EQ(EncryptUtil::encryptWithText(QStringLiteral("x")), QStringLiteral(""));
}

}  // namespace
