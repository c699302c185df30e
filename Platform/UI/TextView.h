#pragma once

#include <QString>

#include "Platform/UI/Color.h"
#include "Platform/UI/Delegate.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextViewDelegate.h"

class TextEdit;

// A scrolling text of many lines, editable (the default) or read-only. The text wraps at the
// view's width (less 5 points each side; 8 points above and below it) and the view scrolls
// over it like any scroll view; contentInset adds room around it. While editing the keyboard
// shows (Keyboard's will-show / will-hide observers hear of it) and the caret is kept in sight.
// A read-only text view takes no focus: a drag on it scrolls, a tap does nothing.
class TextView : public ScrollView {
    Q_OBJECT
public:
    explicit TextView(const QRectF& frame = QRectF());
    ~TextView() override;

    QString text() const;
    void setText(const QString& text);
    Font font() const { return _font; }
    void setFont(const Font& font);
    Color textColor() const { return _textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return _editable; }
    void setEditable(bool editable);

    TextViewDelegate* delegate() const { return _textDelegate.get(); }
    void setDelegate(TextViewDelegate* delegate) { _textDelegate = delegate; }

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    void layoutSubviews() override;
    QSizeF sizeThatFits(const QSizeF& size) const override;

    QWidget* embeddedInputWidget() const override;

protected:
    bool defaultIsAccessibilityElement() const override;
    QString defaultAccessibilityLabel() const override;
    unsigned defaultAccessibilityTraits() const override;
    void contentOffsetDidChange() override;

private:
    friend class TextEdit;
    void focusChanged(bool focused);
    void textEdited();
    void keepCaretInSight();
    void applyStyle();
    void placeEdit();
    double textHeightForWidth(double width) const;

    TextEdit* _edit = nullptr;
    Font _font = Font::systemFontOfSize(17);
    Color _textColor = Color::blackColor();
    TextAlignment _alignment = TextAlignment::Left;
    bool _editable = true;
    bool _editing = false;
    DelegateRef<TextViewDelegate> _textDelegate;
};
