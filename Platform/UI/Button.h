#pragma once

#include <QHash>
#include <QString>

#include "Platform/UI/Color.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Image.h"

class Label;
class ImageView;

enum class ButtonType { Custom, System };
enum class ContentHorizontalAlignment { Center, Left, Right };

// A button with a title, an image and a background image for each state (normal, highlighted,
// selected, disabled; a state without its own value shows the normal one). The image sits
// before the title, both centred. A custom button darkens its images while pressed unless it
// has pressed images; a system button has blue titles that fade while pressed.
class Button : public Control {
    Q_OBJECT
public:
    explicit Button(const QRectF& frame = QRectF(), ButtonType type = ButtonType::Custom);
    static Button* buttonWithType(ButtonType type) { return new Button(QRectF(), type); }

    ButtonType buttonType() const { return _type; }

    void setTitle(const QString& title, unsigned state = ControlStateNormal);
    QString titleForState(unsigned state) const;
    void setTitleColor(const Color& color, unsigned state = ControlStateNormal);
    Color titleColorForState(unsigned state) const;
    void setImage(const Image& image, unsigned state = ControlStateNormal);
    Image imageForState(unsigned state) const;
    void setBackgroundImage(const Image& image, unsigned state = ControlStateNormal);
    Image backgroundImageForState(unsigned state) const;

    // What the button shows in its current state.
    QString currentTitle() const { return titleForState(state()); }
    Color currentTitleColor() const { return titleColorForState(state()); }
    Image currentImage() const { return imageForState(state()); }
    Image currentBackgroundImage() const { return backgroundImageForState(state()); }

    Label* titleLabel() const { return _titleLabel; }
    ImageView* imageView() const { return _imageView; }

    EdgeInsets contentEdgeInsets() const { return _contentInsets; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return _titleInsets; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return _imageInsets; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    ContentHorizontalAlignment contentHorizontalAlignment() const { return _alignment; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment alignment);
    bool adjustsImageWhenHighlighted() const { return _adjustsImage; }
    void setAdjustsImageWhenHighlighted(bool adjusts) { _adjustsImage = adjusts; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    bool defaultIsAccessibilityElement() const override;
    QString defaultAccessibilityLabel() const override;
    unsigned defaultAccessibilityTraits() const override;
    void stateDidChange() override;
    void drawContent(QPainter& painter) override;

private:
    template <class V>
    V lookup(const QHash<unsigned, V>& table, unsigned state, const V& fallback) const;
    void refresh();

    ButtonType _type;
    QHash<unsigned, QString> _titles;
    QHash<unsigned, Color> _titleColors;
    QHash<unsigned, Image> _images;
    QHash<unsigned, Image> _backgrounds;
    Label* _titleLabel = nullptr;
    ImageView* _imageView = nullptr;
    EdgeInsets _contentInsets;
    EdgeInsets _titleInsets;
    EdgeInsets _imageInsets;
    ContentHorizontalAlignment _alignment = ContentHorizontalAlignment::Center;
    bool _adjustsImage = true;
};
