#include "Classes/Data/DB/StaticDataDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "Classes/Data/Json.h"

namespace {

using Range = std::pair<qsizetype, qsizetype>;

// A strict JSON reader that keeps no values, only the places of the few it is asked for.
class Scanner {
public:
    explicit Scanner(const QByteArray& body) : _s(body.constData()), _n(body.size()) {}

    bool document();

    std::optional<Range> success;
    std::vector<Range> lines;
    std::vector<Range> stations;

private:
    // What a value is to the document: the top object, the "result" object, a list of groups
    // whose items are noted, or anything else.
    enum class Role { Top, Result, Groups, Plain };
    static constexpr int kMaxDepth = 1024;

    bool value(int depth, Role role, std::vector<Range>* items);
    bool object(int depth, Role role);
    bool array(int depth, std::vector<Range>* items);
    bool string(std::string_view* content, bool* escaped);
    bool utf8Sequence();
    bool number();
    bool literal(const char* word);
    std::string_view keyText(std::string_view raw, bool escaped, QByteArray& decoded) const;

    void ws()
    {
        while (_i < _n && (_s[_i] == ' ' || _s[_i] == '\n' || _s[_i] == '\r' || _s[_i] == '\t'))
            ++_i;
    }
    bool at(char c) const { return _i < _n && _s[_i] == c; }
    unsigned char byte(qsizetype i) const { return i < _n ? static_cast<unsigned char>(_s[i]) : 0; }

    const char* _s;
    qsizetype _n;
    qsizetype _i = 0;
};

bool Scanner::document()
{
    if (_n >= 3 && std::memcmp(_s, "\xEF\xBB\xBF", 3) == 0)
        _i = 3;  // a byte-order mark is tolerated, as by the app's other JSON readers
    ws();
    if (!at('{') || !value(0, Role::Top, nullptr))
        return false;
    ws();
    return _i == _n;
}

bool Scanner::value(int depth, Role role, std::vector<Range>* items)
{
    if (_i >= _n)
        return false;
    switch (_s[_i]) {
    case '{': return object(depth + 1, role);
    case '[': return array(depth + 1, role == Role::Groups ? items : nullptr);
    case '"': {
        std::string_view content;
        bool escaped = false;
        return string(&content, &escaped);
    }
    case 't': return literal("true");
    case 'f': return literal("false");
    case 'n': return literal("null");
    default: return number();
    }
}

bool Scanner::object(int depth, Role role)
{
    if (depth > kMaxDepth)
        return false;
    ++_i;  // '{'
    ws();
    if (at('}')) {
        ++_i;
        return true;
    }
    for (;;) {
        std::string_view raw;
        bool escaped = false;
        if (!at('"') || !string(&raw, &escaped))
            return false;
        ws();
        if (!at(':'))
            return false;
        ++_i;
        ws();
        QByteArray decoded;
        const std::string_view key = role == Role::Top || role == Role::Result ? keyText(raw, escaped, decoded) : raw;
        const qsizetype start = _i;
        bool ok = false;
        if (role == Role::Top && key == "success") {
            ok = value(depth, Role::Plain, nullptr);
            success = Range{start, _i};
        } else if (role == Role::Top && key == "result") {
            lines.clear();  // a later "result" replaces an earlier one, lists and all
            stations.clear();
            ok = value(depth, Role::Result, nullptr);
        } else if (role == Role::Result && (key == "line" || key == "station")) {
            std::vector<Range> found;
            ok = value(depth, Role::Groups, &found);
            (key == "line" ? lines : stations) = std::move(found);
        } else {
            ok = value(depth, Role::Plain, nullptr);
        }
        if (!ok)
            return false;
        ws();
        if (at(',')) {
            ++_i;
            ws();
            continue;
        }
        if (!at('}'))
            return false;
        ++_i;
        return true;
    }
}

bool Scanner::array(int depth, std::vector<Range>* items)
{
    if (depth > kMaxDepth)
        return false;
    ++_i;  // '['
    ws();
    if (at(']')) {
        ++_i;
        return true;
    }
    for (;;) {
        const qsizetype start = _i;
        if (!value(depth, Role::Plain, nullptr))
            return false;
        if (items)
            items->emplace_back(start, _i);
        ws();
        if (at(',')) {
            ++_i;
            ws();
            continue;
        }
        if (!at(']'))
            return false;
        ++_i;
        return true;
    }
}

bool Scanner::string(std::string_view* content, bool* escaped)
{
    const qsizetype start = ++_i;  // '"'
    while (_i < _n) {
        const unsigned char c = byte(_i);
        if (c == '"') {
            *content = std::string_view(_s + start, size_t(_i - start));
            ++_i;
            return true;
        }
        if (c < 0x20)
            return false;
        if (c == '\\') {
            *escaped = true;
            const unsigned char e = byte(_i + 1);
            if (e == 'u') {
                for (qsizetype k = 2; k < 6; ++k) {
                    if (!std::isxdigit(byte(_i + k)))
                        return false;
                }
                _i += 6;
            } else if (e && std::strchr("\"\\/bfnrt", e)) {
                _i += 2;
            } else {
                return false;
            }
        } else if (c >= 0x80) {
            if (!utf8Sequence())
                return false;
        } else {
            ++_i;
        }
    }
    return false;
}

// One multi-byte UTF-8 character starting at _i: no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool Scanner::utf8Sequence()
{
    const unsigned char c = byte(_i);
    int more = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        more = 2;
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        more = 3;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return false;
    }
    const unsigned char second = byte(_i + 1);
    if (second < lo || second > hi)
        return false;
    for (int k = 2; k <= more; ++k) {
        const unsigned char b = byte(_i + k);
        if (b < 0x80 || b > 0xBF)
            return false;
    }
    _i += more + 1;
    return true;
}

bool Scanner::number()
{
    const auto digits = [this] {
        const qsizetype from = _i;
        while (_i < _n && _s[_i] >= '0' && _s[_i] <= '9')
            ++_i;
        return _i > from;
    };
    if (at('-'))
        ++_i;
    if (at('0'))
        ++_i;
    else if (!digits())
        return false;
    if (at('.')) {
        ++_i;
        if (!digits())
            return false;
    }
    if (at('e') || at('E')) {
        ++_i;
        if (at('+') || at('-'))
            ++_i;
        if (!digits())
            return false;
    }
    return true;
}

bool Scanner::literal(const char* word)
{
    const qsizetype len = qsizetype(std::strlen(word));
    if (_n - _i < len || std::memcmp(_s + _i, word, size_t(len)) != 0)
        return false;
    _i += len;
    return true;
}

// A key as text: most keys have no escapes and are their own bytes.
std::string_view Scanner::keyText(std::string_view raw, bool escaped, QByteArray& decoded) const
{
    if (!escaped)
        return raw;
    const QByteArray quoted = "[\"" + QByteArray(raw.data(), qsizetype(raw.size())) + "\"]";
    decoded = QJsonDocument::fromJson(quoted).array().at(0).toString().toUtf8();
    return std::string_view(decoded.constData(), size_t(decoded.size()));
}

}  // namespace

std::optional<StaticDataDocument> StaticDataDocument::fromJson(const QByteArray& body)
{
    Scanner scanner(body);
    if (!scanner.document())
        return std::nullopt;
    StaticDataDocument document;
    if (scanner.success) {
        const auto [begin, end] = *scanner.success;
        const QJsonArray wrapped = QJsonDocument::fromJson('[' + body.mid(begin, end - begin) + ']').array();
        document._success = Json::intValue(wrapped.at(0));
    }
    document._lines = StaticDataGroups(body, std::move(scanner.lines));
    document._stations = StaticDataGroups(body, std::move(scanner.stations));
    return document;
}
