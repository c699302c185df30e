#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"

class Button;
class View;
class Window;

// What an alert and an action sheet have in common: rounded panels of buttons that grey while
// pressed, laid over the whole window, and deleted once they have faded away. Kept in one
// place so that the two overlays look and behave alike.
class ButtonOverlay {
public:
    // A rounded panel, clipped to its corners, added to `parent`.
    static View* addPanel(View* parent, const Color& color, double cornerRadius);
    // A button that greys while the finger is on it and runs `tapped` when it is lifted inside.
    static Button* makeButton(const QString& title, const Color& titleColor, const Font& font,
                              const std::function<void()>& tapped);
    // Deletes the buttons and separator lines of the last build.
    static void clear(QList<Button*>& buttons, QList<View*>& lines);
    // Lays the overlay over all of `window`, ending any typing there first.
    static void present(View* overlay, Window* window);
    // Fades the overlay out (at once when not `animated`), then runs `hidden` and deletes the
    // overlay; nothing runs once the overlay is gone, and `hidden` may delete it itself.
    static void fadeOut(View* overlay, bool animated, const std::function<void()>& hidden);
};
