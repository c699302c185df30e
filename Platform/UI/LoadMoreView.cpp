/*
 * Builds the footer from a bordered button that only draws its title and a gray spinner, both
 * centred in layoutSubviews. setLoading swaps one for the other. While loading, touchesEnded turns
 * a tap into a cancellation, so no TouchUpInside is sent.
 */
#include "Platform/UI/LoadMoreView.h"

#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

LoadMoreView::LoadMoreView(const QRectF& frame) : Control(frame)
{
    setBackgroundColor(Color::white(241.0 / 255, 0.9));
    setAutoresizingMask(AutoresizingFlexibleWidth);
    _button = new Button(QRectF(0, 0, 100, 30));
    // The button takes no touches, so taps reach the footer control itself, which sends the
    // events.
    _button->setUserInteractionEnabled(false);
    _button->setBackgroundColor(Color::whiteColor());
    _button->setBorderColor(Color::rgb(204, 204, 204));
    _button->setBorderWidth(0.5);
    _button->setCornerRadius(4);
    _button->setTitleColor(Color::grayColor());
    _button->titleLabel()->setFont(Font::systemFontOfSize(14));
    _button->setTitle(_title);
    addSubview(_button);
    _spinner = new ActivityIndicator(ActivityIndicatorStyle::Gray);
    addSubview(_spinner);
}

void LoadMoreView::setTitle(const QString& title)
{
    _title = title;
    _button->setTitle(title);
}

void LoadMoreView::setLoading(bool loading)
{
    _loading = loading;
    _button->setHidden(loading);
    if (loading)
        _spinner->startAnimating();
    else
        _spinner->stopAnimating();
}

void LoadMoreView::layoutSubviews()
{
    // Fixed sizes centred in the bounds: in a 320×50 footer the button sits at (110, 10) and the
    // spinner at (150, 15).
    _button->setFrame(QRectF((width() - 100) / 2, (height() - 30) / 2, 100, 30));
    _spinner->setFrame(QRectF((width() - 20) / 2, (height() - 20) / 2, 20, 20));
}

void LoadMoreView::touchesEnded(const Touch& touch)
{
    // While loading the footer only shows the spinner: a tap then asks for nothing.
    if (_loading) {
        Control::touchesCancelled(touch);
        return;
    }
    Control::touchesEnded(touch);
}
