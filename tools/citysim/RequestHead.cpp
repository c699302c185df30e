#include "tools/citysim/RequestHead.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace citysim {
namespace {

constexpr std::string_view kEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";

bool isTokenChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool isToken(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), isTokenChar);
}

// Control characters have no place in a head; a field's value may hold tabs.
bool isControl(char c, bool tabAllowed)
{
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && !(tabAllowed && c == '\t')) || u == 0x7f;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// "%41" becomes "A"; a "%" not followed by two hex digits stays as it is, and "+" stays "+"
// (it means a blank only in form fields).
std::string percentDecoded(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const int high = s[i] == '%' && i + 2 < s.size() ? hexValue(s[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(s[i + 2]) : -1;
        if (low >= 0) {
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool hasBareLineFeed(std::string_view s)
{
    for (size_t at = 0; (at = s.find('\n', at)) != std::string_view::npos; ++at) {
        if (at == 0 || s[at - 1] != '\r')
            return true;
    }
    return false;
}

// Why a head that never came whole is refused.
int unfinishedRefusal(std::string_view received)
{
    if (hasBareLineFeed(received))
        return 400;
    const size_t lf = received.find('\n');
    if ((lf == std::string_view::npos ? received.size() : lf + 1) > RequestHead::kMaxLine)
        return 414;
    return received.size() >= RequestHead::kMaxLength ? 431 : 400;
}

// The request line "METHOD TARGET HTTP/1.1"; 0 when it is one, else the refusal.
int readRequestLine(std::string_view line, RequestHead& head)
{
    if (line.size() + kLineEnd.size() > RequestHead::kMaxLine)
        return 414;
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return 400;
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (!isToken(method) || target.empty()
        || std::any_of(target.begin(), target.end(), [](char c) { return isControl(c, false); }))
        return 400;
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        const bool otherVersion = version.size() == 8 && version.substr(0, 5) == "HTTP/"
            && std::isdigit(static_cast<unsigned char>(version[5])) && version[6] == '.'
            && std::isdigit(static_cast<unsigned char>(version[7]));
        return otherVersion ? 505 : 400;
    }
    head.method = method;
    head.target = target;
    const size_t mark = target.find('?');
    head.path = percentDecoded(target.substr(0, mark));
    head.query = mark == std::string_view::npos ? std::string() : std::string(target.substr(mark + 1));
    return 0;
}

// "Name: value"; 0 when it is one, else the refusal. A line folded onto the one before it
// (starting with a blank) is refused, as is a blank between the name and its colon.
int readField(std::string_view line, RequestHead& head)
{
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !isToken(line.substr(0, colon)))
        return 400;
    const std::string_view value = line.substr(colon + 1);
    if (std::any_of(value.begin(), value.end(), [](char c) { return isControl(c, true); }))
        return 400;
    head.fields.emplace_back(line.substr(0, colon), trimmed(value));
    return 0;
}

// What the fields say of the body: its length, and whether the client waits to send it.
int readBodyFields(RequestHead& head)
{
    bool lengthSeen = false;
    for (const auto& [name, value] : head.fields) {
        // A body in chunks has no length to read it by.
        if (equalsIgnoringCase(name, "Transfer-Encoding"))
            return 411;
        if (equalsIgnoringCase(name, "Expect"))
            head.expectsContinue = equalsIgnoringCase(value, "100-continue");
        if (!equalsIgnoringCase(name, "Content-Length"))
            continue;
        size_t length = 0;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, length);
        if (value.empty() || !std::isdigit(static_cast<unsigned char>(value.front())) || stop != end)
            return 400;
        if (error == std::errc::result_out_of_range || length > RequestHead::kMaxBody)
            return 413;
        // Two lengths that disagree leave the body's end unknown.
        if (lengthSeen && length != head.bodyLength)
            return 400;
        lengthSeen = true;
        head.bodyLength = length;
    }
    return 0;
}

}  // namespace

std::string RequestHead::field(std::string_view name) const
{
    for (const auto& [n, v] : fields) {
        if (equalsIgnoringCase(n, name))
            return v;
    }
    return {};
}

bool RequestHead::isWhole(std::string_view received)
{
    return received.find(kEnd) != std::string_view::npos || received.size() >= kMaxLength || hasBareLineFeed(received);
}

RequestHead RequestHead::parse(std::string_view received)
{
    RequestHead head;
    const size_t end = received.find(kEnd);
    if (end == std::string_view::npos || end + kEnd.size() > kMaxLength) {
        head.refusal = unfinishedRefusal(received.substr(0, std::min(received.size(), kMaxLength)));
        return head;
    }
    head.length = end + kEnd.size();
    // Each line up to the blank one, its CRLF taken off.
    const std::string_view lines = received.substr(0, end + kLineEnd.size());
    for (size_t from = 0; from < lines.size() && head.refusal == 0;) {
        const size_t stop = lines.find(kLineEnd, from);
        const std::string_view line = lines.substr(from, stop - from);
        if (line.find_first_of("\r\n") != std::string_view::npos)
            head.refusal = 400;  // a CR or LF alone
        else
            head.refusal = from == 0 ? readRequestLine(line, head) : readField(line, head);
        from = stop + kLineEnd.size();
    }
    if (head.refusal == 0)
        head.refusal = readBodyFields(head);
    return head;
}

}  // namespace citysim
