#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <optional>
#include <string_view>
#include <utility>

// The one strict JSON reader of the app (RFC 8259 over the UTF-8 bytes): every server body
// passes it before anything reads a value from it. It keeps no values; a reader that wants
// to know where some of them lie gives them roles through the hooks below.
class JsonScanner {
public:
    using Range = std::pair<qsizetype, qsizetype>;  // [begin, end) in the body

    // True when the body is exactly one JSON value in valid UTF-8 (a leading byte-order mark
    // is tolerated), whose texts hold whole characters (a surrogate escape only as half of a
    // pair) and whose numbers a double holds, as Qt's reader requires.
    static bool isValid(const QByteArray& body);
    // The body's top object, when the body is valid and its top value is an object. Qt's reader
    // takes more than JSON ("[.5]", "\\a", raw control characters in texts): this reader decides,
    // Qt's only builds the values.
    static std::optional<QJsonObject> parseObject(const QByteArray& body);

    explicit JsonScanner(const QByteArray& body) : _s(body.constData()), _n(body.size()) {}
    virtual ~JsonScanner() = default;
    JsonScanner(const JsonScanner&) = delete;
    JsonScanner& operator=(const JsonScanner&) = delete;

    // Reads the whole body, the top value in the role given; true when it is valid and no
    // hook stopped the reading.
    bool document(int topRole = kPlain);

protected:
    // A value of no interest: neither it nor anything inside it is reported.
    static constexpr int kPlain = 0;

    // The role of the value of member `key` (unescaped) of an object of role `objectRole`.
    virtual int memberRole(int objectRole, std::string_view key);
    // The role of every item of a list of role `listRole`.
    virtual int itemRole(int listRole);
    // Before a value of a role other than kPlain is read; `first` is its first byte. false
    // refuses the document.
    virtual bool willRead(int role, char first);
    // After such a value was read whole.
    virtual void didRead(int role, Range range);

private:
    static constexpr int kMaxDepth = 1024;
    // A number of at most this many characters and no exponent is at least 1e-299 unless 0, and
    // below 1e300.
    static constexpr qsizetype kShortNumber = 300;

    bool value(int depth, int role);
    bool object(int depth, int role);
    bool array(int depth, int role);
    template <class ReadOne>
    bool sequence(char close, ReadOne readOne);
    bool string(std::string_view* content, bool* escaped);
    bool escapedUnit(char16_t* unit) const;
    bool unicodeEscape();
    bool utf8Sequence();
    bool number();
    bool literal(const char* word);
    static std::string_view keyText(std::string_view raw, bool escaped, QByteArray& decoded);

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
