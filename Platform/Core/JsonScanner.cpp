#include "Platform/Core/JsonScanner.h"

#include <QChar>
#include <QJsonArray>
#include <QJsonDocument>
#include <cctype>
#include <cstring>

bool JsonScanner::isValid(const QByteArray& body)
{
    JsonScanner scanner(body);
    return scanner.document();
}

std::optional<QJsonObject> JsonScanner::parseObject(const QByteArray& body)
{
    if (!isValid(body))
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

int JsonScanner::memberRole(int, std::string_view)
{
    return kPlain;
}

int JsonScanner::itemRole(int)
{
    return kPlain;
}

bool JsonScanner::willRead(int, char)
{
    return true;
}

void JsonScanner::didRead(int, Range) {}

bool JsonScanner::document(int topRole)
{
    _i = 0;
    if (_n >= 3 && std::memcmp(_s, "\xEF\xBB\xBF", 3) == 0)
        _i = 3;  // a byte-order mark is tolerated, as Qt's reader tolerates it
    ws();
    if (!value(0, topRole))
        return false;
    ws();
    return _i == _n;
}

bool JsonScanner::value(int depth, int role)
{
    if (_i >= _n)
        return false;
    const qsizetype start = _i;
    if (role != kPlain && !willRead(role, _s[_i]))
        return false;
    bool ok = false;
    switch (_s[_i]) {
    case '{': ok = object(depth + 1, role); break;
    case '[': ok = array(depth + 1, role); break;
    case '"': {
        std::string_view content;
        bool escaped = false;
        ok = string(&content, &escaped);
        break;
    }
    case 't': ok = literal("true"); break;
    case 'f': ok = literal("false"); break;
    case 'n': ok = literal("null"); break;
    default: ok = number(); break;
    }
    if (ok && role != kPlain)
        didRead(role, Range{start, _i});
    return ok;
}

// The items of an object or a list after its opening mark, up to `close`, each read by
// readOne and separated by commas.
template <class ReadOne>
bool JsonScanner::sequence(char close, ReadOne readOne)
{
    ++_i;  // the opening mark
    ws();
    if (at(close)) {
        ++_i;
        return true;
    }
    for (;;) {
        if (!readOne())
            return false;
        ws();
        if (at(',')) {
            ++_i;
            ws();
            continue;
        }
        if (!at(close))
            return false;
        ++_i;
        return true;
    }
}

bool JsonScanner::object(int depth, int role)
{
    if (depth > kMaxDepth)
        return false;
    return sequence('}', [&] {
        std::string_view raw;
        bool escaped = false;
        if (!at('"') || !string(&raw, &escaped))
            return false;
        ws();
        if (!at(':'))
            return false;
        ++_i;
        ws();
        int member = kPlain;
        if (role != kPlain) {
            QByteArray decoded;
            member = memberRole(role, keyText(raw, escaped, decoded));
        }
        return value(depth, member);
    });
}

bool JsonScanner::array(int depth, int role)
{
    if (depth > kMaxDepth)
        return false;
    const int item = role != kPlain ? itemRole(role) : kPlain;
    return sequence(']', [&] { return value(depth, item); });
}

bool JsonScanner::string(std::string_view* content, bool* escaped)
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
                if (!unicodeEscape())
                    return false;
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

// The unicode escape at _i (a backslash, 'u', four hex digits) as one UTF-16 unit.
bool JsonScanner::escapedUnit(char16_t* unit) const
{
    if (byte(_i) != '\\' || byte(_i + 1) != 'u')
        return false;
    unsigned value = 0;
    for (qsizetype k = 2; k < 6; ++k) {
        const unsigned char c = byte(_i + k);
        if (!std::isxdigit(c))
            return false;
        value = value * 16 + unsigned(std::isdigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    *unit = char16_t(value);
    return true;
}

// A unicode escape at _i, and its second half where it is the first half of a surrogate pair. A half
// standing alone is no character: Qt would keep it in the text, and it would be stored as "?".
bool JsonScanner::unicodeEscape()
{
    char16_t unit = 0;
    if (!escapedUnit(&unit))
        return false;
    _i += 6;
    if (QChar::isLowSurrogate(unit))
        return false;
    if (!QChar::isHighSurrogate(unit))
        return true;
    char16_t low = 0;
    if (!escapedUnit(&low) || !QChar::isLowSurrogate(low))
        return false;
    _i += 6;
    return true;
}

// One multi-byte UTF-8 character starting at _i: no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool JsonScanner::utf8Sequence()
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

bool JsonScanner::number()
{
    const qsizetype start = _i;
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
    bool exponent = false;
    if (at('e') || at('E')) {
        exponent = true;
        ++_i;
        if (at('+') || at('-'))
            ++_i;
        if (!digits())
            return false;
    }
    // Qt refuses a body with a number no double holds, too large (1e999) or too small to be
    // anything but 0 (1e-999): so does this reader, or a reader of the bytes would take what
    // Qt's values of the same body refuse. Without an exponent, a number this short is neither.
    if (!exponent && _i - start <= kShortNumber)
        return true;
    bool held = false;
    QByteArray::fromRawData(_s + start, _i - start).toDouble(&held);
    return held;
}

bool JsonScanner::literal(const char* word)
{
    const qsizetype len = qsizetype(std::strlen(word));
    if (_n - _i < len || std::memcmp(_s + _i, word, size_t(len)) != 0)
        return false;
    _i += len;
    return true;
}

// A key as text: most keys have no escapes and are their own bytes.
std::string_view JsonScanner::keyText(std::string_view raw, bool escaped, QByteArray& decoded)
{
    if (!escaped)
        return raw;
    const QByteArray quoted = "[\"" + QByteArray(raw.data(), qsizetype(raw.size())) + "\"]";
    decoded = QJsonDocument::fromJson(quoted).array().at(0).toString().toUtf8();
    return std::string_view(decoded.constData(), size_t(decoded.size()));
}
