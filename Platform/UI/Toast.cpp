/*
 * Shows one short message at a time over the key window. showText removes and deletes any toast
 * still on screen, places the new one and fades it in over 0.2 seconds. After its duration it
 * fades out over 0.3 seconds and deletes itself. gCurrent is a QPointer, so current() reads null
 * once the last toast shown is deleted.
 */
#include "Platform/UI/Toast.h"

#include "Platform/Core/Timer.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"

namespace {
QPointer<Toast> gCurrent;
}

Toast::Toast(const QString& text, double duration) : _duration(duration)
{
    setUserInteractionEnabled(false);
    setBackgroundColor(Color::white(0, 0.8));
    setCornerRadius(6);
    _label = new Label();
    _label->setText(text);
    _label->setFont(Font::systemFontOfSize(15));
    _label->setTextColor(Color::whiteColor());
    _label->setTextAlignment(TextAlignment::Center);
    _label->setNumberOfLines(0);
    addSubview(_label);
}

QString Toast::text() const
{
    return _label->text();
}

Toast* Toast::current()
{
    return gCurrent.data();
}

void Toast::place()
{
    // Without a superview it assumes a 320 x 568 area. The box is centred across, and its middle
    // sits at 62% of the area's height: at 352.16 in 568 points. The text wraps at 240 points
    // inside 16 points of padding each side and 10 above and below.
    const QRectF area = superview() ? superview()->bounds() : QRectF(0, 0, 320, 568);
    const QSizeF text = _label->sizeThatFits(QSizeF(240, 1e6));
    const QSizeF box(text.width() + 32, text.height() + 20);
    setFrame(QRectF(area.center().x() - box.width() / 2, area.height() * 0.62 - box.height() / 2, box.width(),
                    box.height()));
    _label->setFrame(QRectF(16, 10, text.width(), text.height()));
}

Toast* Toast::showText(const QString& text, double duration)
{
    Window* window = Window::keyWindow();
    if (!window)
        return nullptr;
    if (gCurrent) {
        gCurrent->removeFromSuperview();
        gCurrent->deleteLater();
    }
    auto* toast = new Toast(text, duration);
    gCurrent = toast;
    window->addOverlay(toast);
    toast->place();
    toast->setAlpha(0);
    View::animateWithDuration(0.2, [toast]() { toast->setAlpha(1); });
    // The delayed steps hold a QPointer, so a toast replaced and deleted in the meantime is
    // skipped rather than touched.
    QPointer<Toast> guard(toast);
    Timer::after(duration, toast, [guard]() {
        if (!guard)
            return;
        View::animateWithDuration(
            0.3, [guard]() { guard->setAlpha(0); },
            [guard](bool) {
                if (!guard)
                    return;
                guard->removeFromSuperview();
                guard->deleteLater();
            });
    });
    return toast;
}
