#include <gtest/gtest.h>

#include <QByteArray>

#include "Platform/Net/qt/HttpBodyDecoder.h"
#include "tests/Platform/Net/Compressed.h"

using TestSupport::compressed;

namespace {

// However the coded bytes are cut on the way, and however small the pieces taken out, the
// body comes out whole: the header that tells zlib from bare deflate may arrive split, and
// zlib holds decoded bytes between pieces when no coded byte is left.
TEST(HttpBodyDecoderTest, TheBodyComesOutWholeHoweverItIsCut)
{
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "stop " + QByteArray::number(i % 997) + (i % 13 ? " " : "\n");
    // Long runs end on a byte that zlib may still hold when the last coded byte is gone.
    const QByteArray spaces(4 * 1024 * 1024 + 1, ' ');
    struct Coding {
        const char* header;
        int windowBits;  // 0: sent as it is
    };
    const Coding codings[] = {{"", 0}, {"gzip", 31}, {" X-GZIP ", 31}, {"gzip", 15}, {"deflate", 15}, {"Deflate", -15}};
    struct Cut {
        const QByteArray* body;
        qsizetype pushed, pulled;
    };
    const Cut cuts[] = {{&text, 1, 7},
                        {&text, 3, 1},
                        {&text, 1000, 64 * 1024},
                        {&text, 1 << 30, 64 * 1024},
                        {&spaces, 1 << 30, 64 * 1024},
                        {&spaces, 1, 64 * 1024}};
    for (const Coding& coding : codings) {
        for (const Cut& cut : cuts) {
            const QByteArray& body = *cut.body;
            const QByteArray coded = coding.windowBits ? compressed(body, coding.windowBits) : body;
            SCOPED_TRACE(testing::Message()
                         << "\"" << coding.header << "\" " << coding.windowBits << ", " << body.size()
                         << " bytes pushed " << cut.pushed << " and pulled " << cut.pulled << " at a time");
            HttpBodyDecoder decoder(coding.header);
            QByteArray out;
            for (qsizetype at = 0; at < coded.size(); at += cut.pushed) {
                decoder.push(QByteArrayView(coded).sliced(at, std::min(cut.pushed, coded.size() - at)));
                for (QByteArray piece = decoder.pull(cut.pulled); !piece.isEmpty(); piece = decoder.pull(cut.pulled)) {
                    EXPECT_LE(piece.size(), cut.pulled);
                    out += piece;
                }
            }
            EXPECT_TRUE(decoder.finish());
            EXPECT_EQ(decoder.fault(), HttpBodyDecoder::Fault::None);
            EXPECT_EQ(out.size(), body.size());
            EXPECT_TRUE(out == body);
        }
    }
}

// The head's Content-Length counts the coded bytes: a body that stops before it is cut short,
// even where what arrived would decode (a plain body, or a gzip stream whose end came early).
TEST(HttpBodyDecoderTest, ABodyEndingBeforeItsAnnouncedLengthIsCutShort)
{
    const QByteArray body(4000, 'a');
    const QByteArray gzip = compressed(body, 31);
    struct Case {
        const char* what;
        const char* header;
        QByteArray coded;
        qsizetype pushed;
        qint64 announced;  // -1: no length in the head
        HttpBodyDecoder::Fault fault;
    };
    const Case cases[] = {
        {"plain, whole", "", body, body.size(), body.size(), HttpBodyDecoder::Fault::None},
        {"plain, half", "", body, 2000, body.size(), HttpBodyDecoder::Fault::CutShort},
        {"plain, nothing", "", body, 0, body.size(), HttpBodyDecoder::Fault::CutShort},
        {"plain, half, no length", "", body, 2000, -1, HttpBodyDecoder::Fault::None},
        {"empty, length 0", "", {}, 0, 0, HttpBodyDecoder::Fault::None},
        {"gzip, whole", "gzip", gzip, gzip.size(), gzip.size(), HttpBodyDecoder::Fault::None},
        {"gzip, one byte short of a longer length", "gzip", gzip, gzip.size(), gzip.size() + 1,
         HttpBodyDecoder::Fault::CutShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpBodyDecoder decoder(c.header);
        if (c.announced >= 0)
            decoder.expectLength(c.announced);
        decoder.push(QByteArrayView(c.coded).first(c.pushed));
        while (!decoder.pull().isEmpty()) {
        }
        EXPECT_EQ(decoder.finish(), c.fault == HttpBodyDecoder::Fault::None);
        EXPECT_EQ(decoder.fault(), c.fault);
    }
}

}  // namespace
