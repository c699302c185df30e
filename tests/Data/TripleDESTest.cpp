#include <gtest/gtest.h>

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

}  // namespace
