#pragma once

#include <QSizeF>
#include <QString>

class QFont;

// A font of the system family by size in points; bold or regular. Chinese and Latin text use
// the same family, so texts measure alike in the app and in screenshots. The few characters that
// family maps to glyphs without ink ("℃") are drawn and measured in the next family of the list.
struct Font {
    double pointSize = 17;
    bool bold = false;

    static Font systemFontOfSize(double size) { return Font{size, false}; }
    static Font boldSystemFontOfSize(double size) { return Font{size, true}; }

    // Height of one line of text.
    double lineHeight() const;

    // The size a text takes; wrapped at maxWidth when it is above 0, on one line otherwise.
    QSizeF sizeOfText(const QString& text, double maxWidth = 0) const;

    QFont toQFont() const;
    static QString familyName();

    bool operator==(const Font&) const = default;
};
