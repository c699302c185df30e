/*
 * Finds characters that the app's first family maps to an outline with no ink and gives their
 * spans the remaining families of the system font. drawsEmpty tests each code point once against
 * one raw font and caches the answer. needed and rangesFor walk the text one code point at a time
 * through codePointAt and ask drawsEmpty only for non-ASCII ones.
 */
#include "Platform/UI/detail/FontFallback.h"

#include <QFont>
#include <QHash>
#include <QMutex>
#include <QPainterPath>
#include <QRawFont>

#include "Platform/UI/Font.h"

namespace {

bool meantToBeBlank(char32_t ucs4)
{
    // These are blank by design, so an empty outline for them is expected and is not reported.
    if (QChar::isSpace(ucs4))
        return true;
    switch (QChar::category(ucs4)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

// The first family as the font database resolves it, at a size where an outline shows.
const QRawFont& firstFamily()
{
    static const QRawFont raw = [] {
        QFont font;
        font.setFamilies({Font::familyName()});
        font.setPixelSize(64);
        // NoFontMerging keeps the raw font to that one family, so its glyph lookups are not
        // answered by a substitute family.
        font.setStyleStrategy(QFont::NoFontMerging);
        return QRawFont::fromFont(font);
    }();
    return raw;
}

// The code point at `i` and how many UTF-16 units it takes; a lone surrogate stands for itself.
char32_t codePointAt(const QString& text, qsizetype i, int& length)
{
    const QChar c = text.at(i);
    // A high surrogate followed by a low one is a single code point of length 2, so the callers'
    // loops step over both units.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    length = 1;
    return c.unicode();
}

}  // namespace

namespace FontFallback {

bool drawsEmpty(char32_t ucs4)
{
    if (meantToBeBlank(ucs4))
        return false;
    // The cache is shared by every caller, and the lock covers both the lookup and the insert.
    static QMutex mutex;
    static QHash<char32_t, bool> known;
    const QMutexLocker lock(&mutex);
    const auto found = known.constFind(ucs4);
    if (found != known.constEnd())
        return *found;
    const QRawFont& raw = firstFamily();
    bool empty = false;
    // An invalid raw font or an unmapped character is reported as not empty.
    if (raw.isValid() && raw.supportsCharacter(ucs4)) {
        const QString text = QString::fromUcs4(&ucs4, 1);
        const QList<quint32> glyphs = raw.glyphIndexesForString(text);
        // Glyph 0 is the font's "missing" glyph: Qt falls back for those by itself.
        empty = glyphs.size() == 1 && glyphs.first() != 0 && raw.pathForGlyph(glyphs.first()).isEmpty();
    }
    // False answers are cached too, so each code point is tested against the font only once.
    known.insert(ucs4, empty);
    return empty;
}

bool needed(const QString& text)
{
    int length = 1;
    for (qsizetype i = 0; i < text.size(); i += length) {
        const char32_t c = codePointAt(text, i, length);
        // Every ASCII character has ink in the app's family.
        if (c >= 0x80 && drawsEmpty(c))
            return true;
    }
    return false;
}

QStringList fallbackFamilies()
{
    static const QStringList families = [] {
        // The first family of the system font's list is dropped. An empty list stays empty.
        QStringList list = Font::systemFontOfSize(17).toQFont().families();
        if (!list.isEmpty())
            list.removeFirst();
        return list;
    }();
    return families;
}

QList<QTextLayout::FormatRange> rangesFor(const QString& text)
{
    QList<QTextLayout::FormatRange> ranges;
    int length = 1;
    for (qsizetype start = 0; start < text.size(); start += length) {
        const char32_t c = codePointAt(text, start, length);
        if (c < 0x80 || !drawsEmpty(c))
            continue;
        // Adjacent hits merge into one range. For example, hits at 1 and 2 give a single range
        // with start 1 and length 2, not two ranges.
        if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == start) {
            ranges.last().length += length;
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = int(start);
        range.length = length;
        range.format.setFontFamilies(fallbackFamilies());
        ranges.append(range);
    }
    return ranges;
}

}  // namespace FontFallback
