#pragma once

#include <QPointer>
#include <QString>

#include "Platform/UI/Color.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Delegate.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextFieldDelegate.h"

class TextField;
class LineEdit;

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };

// A one-line text input. Sends EditingDidBegin, EditingChanged (each change of the text),
// EditingDidEnd and EditingDidEndOnExit (return). While it has the focus the keyboard shows.
class TextField : public Control {
    Q_OBJECT
public:
    explicit TextField(const QRectF& frame = QRectF());
    ~TextField() override;

    QString text() const;
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);
    Font font() const { return _font; }
    void setFont(const Font& font);
    Color textColor() const { return _textColor; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return _alignment; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return _borderStyle; }
    void setBorderStyle(TextBorderStyle style);
    bool isSecureTextEntry() const { return _secure; }
    void setSecureTextEntry(bool secure);
    ViewMode clearButtonMode() const { return _clearButtonMode; }
    void setClearButtonMode(ViewMode mode);
    // Where the clear button (⊗) shows, in the field's coordinates; empty while it does not.
    QRectF clearButtonFrame() const;
    // A view shown at the left inside the field (an icon), owned by the field.
    View* leftView() const { return _leftView; }
    void setLeftView(View* view);
    ViewMode leftViewMode() const { return _leftViewMode; }
    void setLeftViewMode(ViewMode mode);

    ReturnKeyType returnKeyType() const { return _returnKeyType; }
    void setReturnKeyType(ReturnKeyType type);
    // On: the return key does nothing while the field is empty.
    bool enablesReturnKeyAutomatically() const { return _enablesReturnKeyAutomatically; }
    void setEnablesReturnKeyAutomatically(bool enables) { _enablesReturnKeyAutomatically = enables; }

    TextFieldDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    bool isEditing() const { return isFirstResponder(); }

    void layoutSubviews() override;
    void setEnabled(bool enabled) override;

    QWidget* embeddedInputWidget() const override;

protected:
    QString defaultAccessibilityLabel() const override;
    unsigned defaultAccessibilityTraits() const override;
    void drawContent(QPainter& painter) override;

private:
    friend class LineEdit;
    void focusChanged(bool focused);
    void textEdited();
    void returnPressed();
    void applyStyle();

    LineEdit* _edit = nullptr;
    Font _font = Font::systemFontOfSize(17);
    Color _textColor = Color::blackColor();
    TextAlignment _alignment = TextAlignment::Left;
    TextBorderStyle _borderStyle = TextBorderStyle::None;
    bool _secure = false;
    ViewMode _clearButtonMode = ViewMode::Never;
    QPointer<View> _leftView;
    ViewMode _leftViewMode = ViewMode::Never;
    ReturnKeyType _returnKeyType = ReturnKeyType::Default;
    bool _enablesReturnKeyAutomatically = false;
    DelegateRef<TextFieldDelegate> _delegate;
};
