/*
 * Shared helpers for the alert and the action sheet. addPanel and makeButton build the parts, and
 * clear deletes the previous build's buttons and separator lines before a rebuild. present lays
 * the overlay over the window, and fadeOut takes it down and deletes it.
 */
#include "Platform/UI/detail/ButtonOverlay.h"

#include <QPointer>

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

View* ButtonOverlay::addPanel(View* parent, const Color& color, double cornerRadius)
{
    auto* panel = new View();
    panel->setBackgroundColor(color);
    panel->setCornerRadius(cornerRadius);
    panel->setClipsToBounds(true);
    parent->addSubview(panel);
    return panel;
}

Button* ButtonOverlay::makeButton(const QString& title, const Color& titleColor, const Font& font,
                                  const std::function<void()>& tapped)
{
    auto* button = new Button();
    button->setTitle(title);
    button->setTitleColor(titleColor);
    button->titleLabel()->setFont(font);
    // Grey on touch down, and clear again on a lift outside or a cancel.
    button->addAction(ControlEventTouchDown, [](Control* c) { c->setBackgroundColor(Color::white(0.85)); });
    button->addAction(ControlEventTouchUpOutside | ControlEventTouchCancel,
                      [](Control* c) { c->setBackgroundColor(Color::clearColor()); });
    // The handler is captured by copy, so it outlives the caller's reference.
    button->addAction(ControlEventTouchUpInside, [tapped](Control*) { tapped(); });
    return button;
}

void ButtonOverlay::clear(QList<Button*>& buttons, QList<View*>& lines)
{
    qDeleteAll(buttons);
    buttons.clear();
    qDeleteAll(lines);
    lines.clear();
}

void ButtonOverlay::present(View* overlay, Window* window)
{
    // Any field being typed in is made to give up editing before the overlay covers it.
    window->endEditing(true);
    overlay->setFrame(window->bounds());
    window->addOverlay(overlay);
    // Laid out at once, so the panels have their frames before anything is drawn.
    overlay->layoutIfNeeded();
}

void ButtonOverlay::fadeOut(View* overlay, bool animated, const std::function<void()>& hidden)
{
    // The QPointer tells the completion whether the overlay is already gone. It is checked again
    // after hidden, since hidden may delete the overlay.
    QPointer<View> self(overlay);
    auto done = [self, hidden](bool) {
        if (!self)
            return;
        hidden();
        if (self)
            self->deleteLater();
    };
    if (animated)
        View::animateWithDuration(
            0.2, [overlay]() { overlay->setAlpha(0); }, done);
    else
        done(true);
}
