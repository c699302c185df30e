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

}  // namespace
