#pragma once

#include "Platform/UI/View.h"

class Window;

// The picture of the keyboard at the bottom of the window while it is shown. It swallows
// touches, as a keyboard would; typing itself goes to the focused input.
class KeyboardView : public View {
    Q_OBJECT
public:
    KeyboardView();
    static void showIn(Window* window, bool shown);
    // Draws the return key's new label.
    static void refresh();

protected:
    void drawContent(QPainter& painter) override;
};
