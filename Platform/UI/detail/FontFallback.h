#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>

class QFont;

// The app's family maps a few characters to glyphs without ink (WenQuanYi's "℃" is one), and
// Qt only falls back to another family for characters a font does not map at all. Texts that
// hold such characters get ranges that draw them in the next families of the font's list.
namespace FontFallback {

// True when the app's first family maps the character to a glyph that draws nothing. Spaces,
// controls and format characters, which are meant to draw nothing, are never reported.
bool drawsEmpty(char32_t ucs4);
// Whether any character of the text draws empty in the first family.
bool needed(const QString& text);
// The ranges of the text to draw in the fallback families; none for most texts. They set only
// the families, so they sit on top of the text's other ranges without undoing them.
QList<QTextLayout::FormatRange> rangesFor(const QString& text);
// The families after the first: what the ranges use.
QStringList fallbackFamilies();

}  // namespace FontFallback
