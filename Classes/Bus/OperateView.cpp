/*
 * Builds the bar and lays it out. The constructor makes the subviews with no titles or images,
 * initWithFrame fills them in and lays out once, and layoutSubviews places the halves, the two
 * buttons and the divider from the current size. Taps reach leftSignal and rightSignal only
 * through a recognizer on each half, never through the buttons.
 */
#include "Classes/Bus/OperateView.h"

#include <QFont>
#include <QFontMetricsF>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TapGestureRecognizer.h"

OperateView::OperateView(const QRectF& frame) : View(frame)
{
    buildSubviews();
}

OperateView* OperateView::initWithFrame(const QRectF& frame, const QString& leftImage, const QString& leftTitle,
                                        const QString& rightImage, const QString& rightTitle)
{
    auto* bar = new OperateView(frame);
    bar->leftImageName = leftImage;
    bar->leftTitle = leftTitle;
    bar->rightImageName = rightImage;
    bar->rightTitle = rightTitle;
    bar->lineButton->setTitle(leftTitle);
    bar->lineButton->setImage(Image::named(leftImage));
    bar->siteButton->setTitle(rightTitle);
    bar->siteButton->setImage(Image::named(rightImage));
    // Laid out here because placeButton sizes each button from the normal-state title that was
    // just set.
    bar->layoutSubviews();
    return bar;
}

void OperateView::buildSubviews()
{
    // The background image stretches between its cap insets, so its edges keep their size at any
    // bar size.
    operateImageView = new ImageView(
        Image::named(QStringLiteral("bg_transfer_white")).resizableImageWithCapInsets(EdgeInsets{5, 5, 10, 5}));
    addSubview(operateImageView);
    // Each half gets its own tap recognizer, which emits the signal it was given through a
    // member-function pointer.
    auto makeHalf = [this](void (OperateView::*signal)()) {
        auto* half = new View();
        auto* tap = new TapGestureRecognizer();
        // The action holds a QPointer rather than `this`, so a tap that arrives after the bar is
        // gone emits nothing.
        QPointer<OperateView> guard(this);
        tap->addAction([guard, signal](GestureRecognizer*) {
            if (guard)
                emit(guard.data()->*signal)();
        });
        half->addGestureRecognizer(tap);
        addSubview(half);
        return half;
    };
    leftView = makeHalf(&OperateView::leftSignal);
    rightView = makeHalf(&OperateView::rightSignal);
    auto makeButton = [](View* half) {
        auto* button = new Button();
        button->setTitleColor(Color::blackColor());
        button->titleLabel()->setFont(Font::systemFontOfSize(14));
        button->setTitleEdgeInsets(EdgeInsets{0, 5, 0, 0});
        // The button only shows its content; with interaction off, the tap falls through to the
        // half beneath it, which owns the recognizer.
        button->setUserInteractionEnabled(false);
        half->addSubview(button);
        return button;
    };
    lineButton = makeButton(leftView);
    siteButton = makeButton(rightView);
    centerLabel = new Label();
    centerLabel->setText(QStringLiteral("|"));
    centerLabel->setTextColor(Color::fromHex(QStringLiteral("#e5e5e5")));
    centerLabel->setTextAlignment(TextAlignment::Center);
    centerLabel->setFont(Font::systemFontOfSize(20));
    addSubview(centerLabel);
}

void OperateView::placeButton(Button* button, const View* half)
{
    // Measured in the same 14-point system font the buttons use. The extra 30 points leave room
    // for the image and the 5-point title inset; for example, a 56-point title gives an 86-point
    // button, centred at (halfWidth − 86) / 2.
    const double titleWidth = QFontMetricsF(Font::systemFontOfSize(14).toQFont())
                                  .horizontalAdvance(button->titleForState(ControlStateNormal));
    const double width = titleWidth + 30;
    button->setFrame(QRectF((half->width() - width) / 2, 0, width, half->height()));
}

void OperateView::layoutSubviews()
{
    View::layoutSubviews();
    const double w = width();
    const double h = height();
    operateImageView->setFrame(QRectF(0, 0, w, h));
    const double halfWidth = w / 2;
    // Each half is kHeight (55) tall and centred vertically; in a 75-point bar, both halves start
    // at y 10.
    leftView->setFrame(QRectF(0, (h - kHeight) / 2, halfWidth, kHeight));
    rightView->setFrame(QRectF(w - halfWidth, (h - kHeight) / 2, halfWidth, kHeight));
    placeButton(lineButton, leftView);
    placeButton(siteButton, rightView);
    // The divider is a 10 × 30 label centred on the bar.
    centerLabel->setFrame(QRectF((w - 10) / 2, (h - 30) / 2, 10, 30));
}
