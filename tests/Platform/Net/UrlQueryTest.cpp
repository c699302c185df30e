/*
 * Checks that UrlQuery joins pairs with "&" in the order added, percent-encodes each value on its
 * own as UTF-8 with only unreserved characters left literal, and passes addLiteral text through
 * untouched. addPair joins two values with a literal comma, and urlWithBase keeps the encoded
 * bytes as they are in the resulting QUrl.
 */
#include <gtest/gtest.h>

#include "Platform/Net/UrlQuery.h"

namespace {

TEST(UrlQueryTest, EachValueIsEncodedOnItsOwn)
{
    // Expected texts made with Python's urllib.parse.quote(value, safe="-._~").
    const QString query = UrlQuery()
                              .add(QStringLiteral("lid"), 12)
                              .addPair(QStringLiteral("pos"), QStringLiteral("121.000000"), QStringLiteral("31.000000"))
                              .add(QStringLiteral("lname"), QStringLiteral("嵘洲 &=+"))
                              .add(QStringLiteral("kw"), QStringLiteral("a b/c?d"))
                              .addLiteral(QStringLiteral("detail="))
                              .toString();
    // The comma between the pos values stays literal, while "/" and "?" inside kw are encoded.
    EXPECT_EQ(query,
              QStringLiteral("lid=12&pos=121.000000,31.000000&lname=%E5%B5%98%E6%B4%B2%20%26%3D%2B"
                             "&kw=a%20b%2Fc%3Fd&detail="));
}

TEST(UrlQueryTest, PlainValuesGoOutAsTheyAre)
{
    const QString query = UrlQuery()
                              .add(QStringLiteral("AppId"), QStringLiteral("tolvo"))
                              .add(QStringLiteral("Ver"), QStringLiteral("1.1"))
                              .add(QStringLiteral("Code"), QStringLiteral("rz_01-A"))
                              .add(QStringLiteral("Empty"), QString())
                              .toString();
    // An empty value still writes its name and "=".
    EXPECT_EQ(query, QStringLiteral("AppId=tolvo&Ver=1.1&Code=rz_01-A&Empty="));
}

TEST(UrlQueryTest, UrlKeepsTheEncodedBytes)
{
    const QUrl url = UrlQuery()
                         .add(QStringLiteral("lname"), QStringLiteral("嵘洲 %2C,"))
                         .addLiteral(QStringLiteral("detail="))
                         .urlWithBase(QStringLiteral("http://127.0.0.1:9/api/latestio.json"));
    // The "%" already in the value is encoded to %25, giving %252C, and toEncoded shows QUrl kept
    // those bytes without decoding them.
    EXPECT_EQ(url.toEncoded(),
              QByteArray("http://127.0.0.1:9/api/latestio.json?lname=%E5%B5%98%E6%B4%B2%20%252C%2C&detail="));
}

}  // namespace
