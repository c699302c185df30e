/*
 * Checks three static helpers of StringThreeDES with table-driven cases: toSQLString's escaping,
 * the ASCII digit groups getOnlyNum pulls out, and the lowercase hex SHA-1 of a text's UTF-8
 * bytes.
 */
#include <gtest/gtest.h>

#include "Classes/Data/StringThreeDES.h"

namespace {

TEST(StringThreeDESTest, ToSQLStringEscapesEachMarkOnce)
{
    struct Case {
        QString in;
        QString out;
    };
    // A quote is doubled, and each of / _ [ ] % & gets one slash in front, so a slash already
    // present is doubled too: "//_" becomes four slashes plus "/_". Text without these marks
    // passes through unchanged, and so does a null string.
    const Case cases[] = {
        {QStringLiteral("a'b_c/d"), QStringLiteral("a''b/_c//d")},
        {QStringLiteral("[x]%&"), QStringLiteral("/[x/]/%/&")},
        {QStringLiteral("//_"), QStringLiteral("/////_")},
        {QStringLiteral("人民广场(东)"), QStringLiteral("人民广场(东)")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringThreeDES::toSQLString(c.in), c.out) << c.in.toStdString();
}

TEST(StringThreeDESTest, GetOnlyNumKeepsTheDigitGroups)
{
    struct Case {
        QString in;
        QStringList out;
    };
    const Case cases[] = {
        {QStringLiteral("K12路"), {QStringLiteral("12")}},
        {QStringLiteral("1路,2路"), {QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral("夜班"), {QString("")}},
        {QStringLiteral("BRT1"), {QStringLiteral("1")}},
        {QStringLiteral("１２路"), {QString("")}},  // full-width digits are not digits here
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringThreeDES::getOnlyNum(c.in), c.out) << c.in.toStdString();
}

TEST(StringThreeDESTest, Sha1IsLowerHexOfUtf8)
{
    // printf 'abc' | sha1sum ; printf '嵘洲' | sha1sum
    EXPECT_EQ(StringThreeDES::sha1(QStringLiteral("abc")), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(StringThreeDES::sha1(QStringLiteral("嵘洲")), QStringLiteral("02bd101caee17554dc639854b8d8b21453afaaa1"));
}

}  // namespace
