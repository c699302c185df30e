#pragma once

#include <QString>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

struct TextStyle;

enum class TextAlignment { Left, Center, Right };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncatingHead, TruncatingTail, TruncatingMiddle };

// A read-only text. Vertically centred in its bounds; one line unless numberOfLines says more
// (0 for any number); truncated by lineBreakMode. Black system font 17 by default, clear
// background, no touches.
class Label : public View {
    Q_OBJECT
public:
    explicit Label(const QRectF& frame = QRectF());

    QString text() const { return _text.string(); }
    void setText(const QString& text);
    // Mixed fonts and colours; setText replaces it with a plain text.
    AttributedString attributedText() const { return _text; }
    void setAttributedText(const AttributedString& text);
    Font font() const { return _font; }
    void setFont(const Font& font);
    Color textColor() const { return _textColor; }
    void setTextColor(const Color& color);
    Color highlightedTextColor() const { return _highlightedTextColor; }
    void setHighlightedTextColor(const Color& color);
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted);
    TextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return _numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    // Vertical text: one character per line, top to bottom, with "(" and ")" drawn as the
    // vertical brackets "︵" and "︶" (station names under the line strip). text() stays as set.
    bool isVerticalText() const { return _verticalText; }
    void setVerticalText(bool vertical);
    // The lines a vertical label draws for `text`, joined by "\n".
    static QString verticalLines(const QString& text);
    // What the label draws: the text, or its vertical lines.
    QString displayedText() const;

    // The colour the text is drawn in now (highlighted or not).
    Color currentTextColor() const;
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    bool defaultIsAccessibilityElement() const override;
    QString defaultAccessibilityLabel() const override;
    unsigned defaultAccessibilityTraits() const override;
    void drawContent(QPainter& painter) override;
    // Draws the text into the rectangle (the bounds by default); override to move the text,
    // e.g. to leave room for an image.
    virtual void drawTextInRect(QPainter& painter, const QRectF& rect);

private:
    AttributedString _text;
    Font _font = Font::systemFontOfSize(17);
    Color _textColor = Color::blackColor();
    Color _highlightedTextColor = Color::clearColor();
    bool _highlighted = false;
    bool _enabled = true;
    TextAlignment _alignment = TextAlignment::Left;
    int _numberOfLines = 1;
    LineBreakMode _lineBreakMode = LineBreakMode::TruncatingTail;
    bool _verticalText = false;

    AttributedString drawnText() const;
    TextStyle drawnStyle() const;
};
