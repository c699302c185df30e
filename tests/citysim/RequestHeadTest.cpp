/*
 * Tests RequestHead::parse and RequestHead::isWhole on raw request bytes. parse either sets
 * refusal to an HTTP status, or leaves it 0 and fills in the method, the decoded path, the raw
 * query, the body length, the head length and the fields in order. isWhole says when enough bytes
 * have come for parse to decide.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/citysim/RequestHead.h"

using citysim::RequestHead;

namespace {

const std::string kHost = "Host: 127.0.0.1\r\n";

// How every server of the simulator reads a request's head: what it routes by, and what it
// refuses before anything is routed.
TEST(RequestHead, ReadsWhatItRoutesByAndRefusesWhatIsNotAHead)
{
    // A refusal of 0 means the head was accepted; any other value is the status to answer with,
    // and the other members are then not checked.
    struct Case {
        const char* what;
        std::string received;
        int refusal;
        const char* method = "";
        const char* path = "";
        const char* query = "";
        size_t bodyLength = 0;
    };
    // The target alone is one byte longer than kMaxLine, so the request line is too long whether
    // or not it ever ends.
    const std::string longTarget = "/" + std::string(RequestHead::kMaxLine, 'a');
    // Each filler field is about a sixteenth of kMaxLength, so about sixteen of them push the head
    // to at least kMaxLength with no blank line.
    const std::string manyFields = std::string(RequestHead::kMaxLength / 16, 'x');
    std::string longHead = "GET / HTTP/1.1\r\n";
    while (longHead.size() < RequestHead::kMaxLength)
        longHead += "X-Filler: " + manyFields + "\r\n";
    // The path is percent-decoded, keeping + and leaving an invalid escape such as %zz as sent,
    // while the query stays exactly as received. A malformed version is refused with 400 but a
    // well-formed other version with 505. A length too big to hold gets 413, not 400, and a
    // chunked body gets 411 even with the field name in lower case.
    const std::vector<Case> cases = {
        {"a plain GET", "GET /tolvo/AreaList.ashx?platform=ios&sign=A1 HTTP/1.1\r\n" + kHost + "\r\n", 0, "GET",
         "/tolvo/AreaList.ashx", "platform=ios&sign=A1"},
        {"the path decoded, the query as sent, + kept", "GET /map/%E5%B5%98+x%2Fy%zz HTTP/1.1\r\n" + kHost + "\r\n", 0,
         "GET", "/map/嵘+x/y%zz", ""},
        {"a query of percent signs", "GET /a?q=%E5%B5%98&b=1+2 HTTP/1.0\r\n\r\n", 0, "GET", "/a", "q=%E5%B5%98&b=1+2"},
        {"a form with its length and the body after the head",
         "POST /f HTTP/1.1\r\n" + kHost + "Content-Length: 11\r\n\r\ncontent=abc", 0, "POST", "/f", "", 11},
        {"a length given twice alike", "POST /f HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc", 0,
         "POST", "/f", "", 3},
        {"an unknown method is read and left to routing", "BREW /pot HTTP/1.1\r\n\r\n", 0, "BREW", "/pot"},
        {"lines ended by LF alone", "GET / HTTP/1.1\n" + kHost + "\n", 400},
        {"a CR alone in a field", "GET / HTTP/1.1\r\nX-A: 1\r2\r\n\r\n", 400},
        {"a field folded onto the next line", "GET / HTTP/1.1\r\nX-A: 1\r\n 2\r\n\r\n", 400},
        {"a blank before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400},
        {"a field without a colon", "GET / HTTP/1.1\r\nHost\r\n\r\n", 400},
        {"a NUL in a value", "GET / HTTP/1.1\r\nX-A: a" + std::string(1, '\0') + "b\r\n\r\n", 400},
        {"two blanks in the request line", "GET  / HTTP/1.1\r\n\r\n", 400},
        {"no version", "GET /\r\n\r\n", 400},
        {"a version in lower case", "GET / http/1.1\r\n\r\n", 400},
        {"another version of HTTP", "GET / HTTP/2.0\r\n\r\n", 505},
        {"a request line too long", "GET " + longTarget + " HTTP/1.1\r\n\r\n", 414},
        {"a request line too long that never ends", "GET " + longTarget + longTarget, 414},
        {"a head too long", longHead, 431},
        {"a length that is not a number", "POST /f HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
        {"a negative length", "POST /f HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"two lengths that disagree", "POST /f HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", 400},
        {"a body too large", "POST /f HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n", 413},
        {"a body sent in chunks", "POST /f HTTP/1.1\r\ntransfer-encoding: chunked\r\n\r\n", 411},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RequestHead head = RequestHead::parse(c.received);
        EXPECT_EQ(head.refusal, c.refusal);
        if (c.refusal != 0)
            continue;
        EXPECT_EQ(head.method, c.method);
        EXPECT_EQ(head.path, c.path);
        EXPECT_EQ(head.query, c.query);
        EXPECT_EQ(head.bodyLength, c.bodyLength);
        // length counts the head's bytes only: in the form case the 11 bytes of "content=abc" that
        // came along are left out, and bodyLength must still say 11.
        EXPECT_EQ(head.length, c.received.size() - c.bodyLength);
    }
}

TEST(RequestHead, FieldsKeepTheirOrderAndValuesLoseTheirBlanks)
{
    const RequestHead head = RequestHead::parse(
        "POST /f HTTP/1.1\r\nHost:127.0.0.1\r\nX-Two: \t a  b \t\r\nx-two: second\r\nExpect: 100-Continue\r\n"
        "Content-Length: 0\r\n\r\n");
    ASSERT_EQ(head.refusal, 0);
    // The duplicate x-two is kept as a field of its own. field looks names up ignoring case, and
    // values lose spaces and tabs at both ends only, keeping the double space inside.
    ASSERT_EQ(head.fields.size(), 5u);
    EXPECT_EQ(head.fields[0], std::make_pair(std::string("Host"), std::string("127.0.0.1")));
    EXPECT_EQ(head.fields[1].second, "a  b");
    EXPECT_EQ(head.field("X-TWO"), "a  b");  // the first of its name
    EXPECT_EQ(head.field("Absent"), "");
    // Expect is recognised with 100-Continue in mixed case.
    EXPECT_TRUE(head.expectsContinue);
}

// The front reads a connection until its head is whole, or can no longer become a head.
TEST(RequestHead, IsWholeAtItsBlankLineOrWhenItCanNoLongerBeOne)
{
    struct Case {
        const char* what;
        std::string received;
        bool whole;
    };
    // A line ended by LF alone already makes the bytes whole, and parse refuses such a head with
    // 400 above. kMaxLength bytes with no line end at all are whole too, so the size refusal can
    // be given without waiting for more.
    const std::vector<Case> cases = {
        {"nothing yet", "", false},
        {"part of the request line", "GET /map/til", false},
        {"the request line and a field", "GET / HTTP/1.1\r\n" + kHost, false},
        {"up to its blank line", "GET / HTTP/1.1\r\n" + kHost + "\r\n", true},
        {"with a body's start after it", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nab", true},
        {"a line ended by LF alone", "GET / HTTP/1.1\n", true},
        {"as long as a head may be", std::string(RequestHead::kMaxLength, 'a'), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestHead::isWhole(c.received), c.whole) << c.what;
}

}  // namespace
