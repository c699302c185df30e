#include "Platform/Net/qt/HttpBodyDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

struct HttpBodyDecoder::Inflater {
    z_stream stream{};
    bool ended = false;  // the current stream reached its end marker
    ~Inflater() { inflateEnd(&stream); }
};

HttpBodyDecoder::Coding HttpBodyDecoder::codingOf(QByteArrayView contentEncoding)
{
    const QByteArray coding = contentEncoding.trimmed().toByteArray().toLower();
    if (coding.isEmpty() || coding == "identity")
        return Coding::Identity;
    if (coding == "gzip" || coding == "x-gzip")
        return Coding::Gzip;
    if (coding == "deflate")
        return Coding::Deflate;
    return Coding::Unknown;  // a coding (or a chain of them) we never asked for
}

bool HttpBodyDecoder::isIdentity(QByteArrayView contentEncoding)
{
    return codingOf(contentEncoding) == Coding::Identity;
}

HttpBodyDecoder::HttpBodyDecoder(QByteArrayView contentEncoding) : _coding(codingOf(contentEncoding)) {}

HttpBodyDecoder::~HttpBodyDecoder() = default;

void HttpBodyDecoder::fail(Fault fault)
{
    if (_fault == Fault::None)
        _fault = fault;
    _pending.clear();
    _read = 0;
    _inflater.reset();
}

void HttpBodyDecoder::push(QByteArrayView coded)
{
    if (_fault != Fault::None || coded.isEmpty())
        return;
    if (_coding == Coding::Unknown) {
        fail(Fault::Undecodable);
        return;
    }
    if (_read > 0 && _read >= _pending.size() / 2) {
        _pending.remove(0, _read);
        _read = 0;
    }
    _pending.append(coded);
    _coded += coded.size();
}

QByteArray HttpBodyDecoder::pull(qsizetype most)
{
    if (_fault != Fault::None || most <= 0)
        return {};
    QByteArray piece;
    if (_coding == Coding::Identity) {
        piece = _pending.mid(_read, most);
        _read += piece.size();
    } else {
        piece = inflatePiece(most);
    }
    _decoded += piece.size();
    // Memory is what a bomb is after: it fails on the piece that crosses the line, whatever the
    // caller's own limit.
    if (_coding != Coding::Identity && _decoded > kBombThreshold && _decoded > kBombRatio * _coded) {
        fail(Fault::Bomb);
        return {};
    }
    return piece;
}

// "deflate" is meant to be a zlib stream, yet servers also send the bare deflate data: the
// first two bytes tell which (a zlib header is a multiple of 31 naming deflate).
bool HttpBodyDecoder::startInflater()
{
    int windowBits = 15 + 32;  // gzip, or a zlib stream labelled gzip, as Qt took it
    if (_coding == Coding::Deflate) {
        if (_pending.size() - _read < 2)
            return false;  // wait for more
        const auto first = quint8(_pending[_read]);
        const auto second = quint8(_pending[_read + 1]);
        const bool zlibHeader = (first & 0x0f) == 8 && (first >> 4) <= 7 && (first * 256 + second) % 31 == 0;
        windowBits = zlibHeader ? 15 : -15;
    }
    auto inflater = std::make_unique<Inflater>();
    if (inflateInit2(&inflater->stream, windowBits) != Z_OK) {
        fail(Fault::Undecodable);
        return false;
    }
    _inflater = std::move(inflater);
    return true;
}

QByteArray HttpBodyDecoder::inflatePiece(qsizetype most)
{
    if (!_inflater && !startInflater())
        return {};
    const auto room = uInt(std::min<qsizetype>(most, std::numeric_limits<uInt>::max()));
    QByteArray piece(qsizetype(room), Qt::Uninitialized);
    z_stream& z = _inflater->stream;
    z.next_out = reinterpret_cast<Bytef*>(piece.data());
    z.avail_out = room;
    // zlib may hold decoded bytes that did not fit the last piece: it is asked again even when
    // no coded byte is left, and only a call that makes no progress ends the piece.
    while (z.avail_out > 0) {
        const qsizetype left = _pending.size() - _read;
        if (_inflater->ended) {
            if (left == 0)
                break;
            // More after the end: only a further gzip member may follow.
            if (_coding != Coding::Gzip || inflateReset(&z) != Z_OK) {
                fail(Fault::Undecodable);
                return {};
            }
            _inflater->ended = false;
        }
        const auto given = uInt(std::min<qsizetype>(left, std::numeric_limits<uInt>::max()));
        z.next_in = reinterpret_cast<Bytef*>(_pending.data() + _read);
        z.avail_in = given;
        const int result = inflate(&z, Z_NO_FLUSH);
        _read += qsizetype(given - z.avail_in);
        if (result == Z_STREAM_END) {
            _inflater->ended = true;
        } else if (result == Z_BUF_ERROR) {
            break;  // nothing more until more coded bytes arrive
        } else if (result != Z_OK) {
            fail(Fault::Undecodable);
            return {};
        }
    }
    piece.truncate(qsizetype(room - z.avail_out));
    return piece;
}

bool HttpBodyDecoder::finish()
{
    if (_fault != Fault::None)
        return false;
    if (_expected >= 0 && _coded < _expected) {
        fail(Fault::CutShort);
        return false;
    }
    if (_coding == Coding::Identity || _coded == 0)
        return true;  // a coded reply without a body (a 204, a 304) has nothing to end
    if (!_inflater || !_inflater->ended || _read != _pending.size()) {
        fail(Fault::Undecodable);  // cut short, or bytes left that were never decoded
        return false;
    }
    return true;
}
