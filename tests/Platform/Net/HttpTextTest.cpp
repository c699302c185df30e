/*
 * Tests HttpText::decode and charsetOf. Text is decoded in the charset named in Content-Type,
 * whatever its case and with or without quotes. With no usable charset, the body is decoded as
 * UTF-8 if that is valid and as Latin-1 otherwise.
 */
#include <gtest/gtest.h>

#include "Platform/Net/HttpText.h"

namespace {

TEST(HttpTextTest, BodyTextFollowsTheNamedCharsetElseUtf8ElseLatin1)
{
    struct Case {
        const char* what;
        QByteArray body;
        QByteArray contentType;
        QString text;
    };
    const QByteArray chineseUtf8 = QStringLiteral("{\"name\":\"嵘洲公交\"}").toUtf8();
    // The GBK bytes must decode to the expected text. The lone \xe9 byte is not valid UTF-8, so it
    // falls back to Latin-1. An unknown charset falls back to UTF-8 detection, and an empty body
    // gives an empty string.
    const Case cases[] = {
        {"none, Chinese UTF-8", chineseUtf8, "application/json", QStringLiteral("{\"name\":\"嵘洲公交\"}")},
        {"no content type", chineseUtf8, "", QStringLiteral("{\"name\":\"嵘洲公交\"}")},
        {"utf-8", chineseUtf8, "text/plain; charset=utf-8", QStringLiteral("{\"name\":\"嵘洲公交\"}")},
        {"gbk, quoted, upper case", QByteArray("\xc4\xe3\xba\xc3"), "text/html; Charset=\"GBK\"",
         QStringLiteral("你好")},
        {"invalid UTF-8, none named", QByteArray("caf\xe9"), "text/plain", QStringLiteral("café")},
        {"latin-1 named", QByteArray("caf\xe9"), "text/plain;charset=iso-8859-1", QStringLiteral("café")},
        {"unknown charset", chineseUtf8, "text/plain; charset=x-no-such", QStringLiteral("{\"name\":\"嵘洲公交\"}")},
        {"empty body", QByteArray(), "application/json", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpText::decode(c.body, c.contentType), c.text) << c.what;
}

TEST(HttpTextTest, CharsetParameterIsFoundAmongOthers)
{
    // The charset parameter is found after other parameters, spaces around it are trimmed, and the
    // value comes back in lower case.
    EXPECT_EQ(HttpText::charsetOf("text/html; q=1; charset=UTF-8 ; x=y"), QByteArray("utf-8"));
    EXPECT_EQ(HttpText::charsetOf("text/html"), QByteArray());
    // The first segment is taken as the media type, never as a parameter, so no charset is found.
    EXPECT_EQ(HttpText::charsetOf("charset=gbk"), QByteArray());  // a type, not a parameter
}

}  // namespace
