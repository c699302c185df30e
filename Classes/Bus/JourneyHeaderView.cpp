/*
 * Builds the fixed 80-high header once, at construction; later name changes go through the two
 * labels it keeps.
 */
#include "Classes/Bus/JourneyHeaderView.h"

#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

JourneyHeaderView::JourneyHeaderView(double width, const QString& start, const QString& end, double labelWidth)
    : View(QRectF(0, 0, width, kHeight))
{
    setBackgroundColor(Color::whiteColor());
    setShadowColor(Color::grayColor());
    setShadowOffset(QSizeF(0, 3));
    setShadowOpacity(0.1);
    setShadowRadius(1);

    // Each icon is centred on x 20 and on the given y, whatever its image size; the connecting
    // line sits at y 40, midway between the start at 20 and the end at 60.
    auto mark = [&](const QString& name, double centreY) {
        const Image image = Image::named(name);
        auto* imageView = new ImageView(image);
        imageView->setFrame(
            QRectF(20 - image.width() / 2, centreY - image.height() / 2, image.width(), image.height()));
        addSubview(imageView);
    };
    mark(QStringLiteral("icon_begin"), 20);
    mark(QStringLiteral("icon_end"), 60);
    mark(QStringLiteral("icon_transfer_connectline"), 40);

    auto makeLabel = [&](const QString& text, double centreY) {
        // Each label starts at x 40 and is 40 high, so it is centred on the same y as its icon.
        auto* label = new Label(QRectF(40, centreY - 20, labelWidth, 40));
        label->setTextColor(Color::blackColor());
        label->setBackgroundColor(Color::clearColor());
        label->setText(text);
        addSubview(label);
        return label;
    };
    _startLabel = makeLabel(start, 20);
    _endLabel = makeLabel(end, 60);

    auto* divider = new ImageView(Image::named(QStringLiteral("separate_line")));
    divider->setFrame(QRectF(40, kHeight / 2, 200, 1));
    addSubview(divider);
}
