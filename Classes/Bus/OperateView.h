#pragma once

#include <QString>

#include "Platform/UI/View.h"

class Button;
class ImageView;
class Label;

// The two-button bar of the home screen: an image and a title on each half, a thin divider
// between them. The buttons only show; each half takes the taps and reports them on its signal.
class OperateView : public View {
    Q_OBJECT
public:
    static constexpr double kHeight = 55;

    explicit OperateView(const QRectF& frame = QRectF());
    static OperateView* initWithFrame(const QRectF& frame, const QString& leftImage, const QString& leftTitle,
                                      const QString& rightImage, const QString& rightTitle);

    QString leftImageName, leftTitle, rightImageName, rightTitle;
    ImageView* operateImageView = nullptr;
    Button* lineButton = nullptr;
    Button* siteButton = nullptr;
    View* leftView = nullptr;
    View* rightView = nullptr;
    Label* centerLabel = nullptr;

    void layoutSubviews() override;

signals:
    void leftSignal();
    void rightSignal();

private:
    void buildSubviews();
    static void placeButton(Button* button, const View* half);
};
