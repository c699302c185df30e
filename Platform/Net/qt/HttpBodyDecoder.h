#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <memory>

// Undoes the Content-Encoding of a reply body as its bytes arrive. The client asks only for
// the codings decoded here (kAcceptEncoding) and decodes them itself: Qt's own decoding drops
// the end of some bodies, passes a stream cut short and reports its archive-bomb check as a
// content error, each of which would reach the app as a shorter body that succeeded.
//
// A body is whole only when its coded stream ends exactly at the end of the body; a coding we
// never asked for, bytes that are not valid in their coding, a stream cut short or one that
// expands like an archive bomb all make the body bad, never shorter.
class HttpBodyDecoder {
public:
    static constexpr const char* kAcceptEncoding = "gzip, deflate";
    // The archive-bomb rule Qt applies to what it decodes, kept as it was: past this many decoded
    // bytes, a body that has grown more than kBombRatio times its coded size fails.
    static constexpr qint64 kBombThreshold = 10 * 1024 * 1024;
    static constexpr qint64 kBombRatio = 40;
    static constexpr qsizetype kPiece = 64 * 1024;

    enum class Fault { None, Undecodable, Bomb, CutShort };

    // `contentEncoding` is the reply's header as sent; empty or "identity" means none.
    explicit HttpBodyDecoder(QByteArrayView contentEncoding);
    ~HttpBodyDecoder();
    HttpBodyDecoder(const HttpBodyDecoder&) = delete;
    HttpBodyDecoder& operator=(const HttpBodyDecoder&) = delete;

    // Whether a body with this header comes as it is, so that its announced length is its own.
    static bool isIdentity(QByteArrayView contentEncoding);

    // The body's length as its head announced it (Content-Length, which counts the coded
    // bytes): a body that ends before it was cut short, whatever the connection said.
    void expectLength(qint64 codedLength) { _expected = codedLength; }

    // Takes the next bytes of the body as they came.
    void push(QByteArrayView coded);
    // The next decoded bytes of what was pushed, at most `most`; empty when there are no more
    // for now (or the body turned out bad).
    QByteArray pull(qsizetype most = kPiece);
    // After the last push and every pull: whether the body ended where its coding ends it.
    bool finish();

    Fault fault() const { return _fault; }

private:
    enum class Coding { Identity, Gzip, Deflate, Unknown };
    struct Inflater;

    static Coding codingOf(QByteArrayView contentEncoding);

    bool startInflater();
    QByteArray inflatePiece(qsizetype most);
    void fail(Fault fault);

    Coding _coding = Coding::Identity;
    Fault _fault = Fault::None;
    QByteArray _pending;  // pushed and not yet decoded
    qsizetype _read = 0;  // of _pending, already decoded
    qint64 _coded = 0;    // bytes pushed in all
    qint64 _decoded = 0;  // bytes pulled in all
    qint64 _expected = -1;  // coded bytes announced; -1 when none were
    std::unique_ptr<Inflater> _inflater;
};
