#pragma once

#include <QString>

#include "Classes/App/BaseViewController.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"

class Button;

// A screen whose navigation-bar title can be tapped: the title with a small arrow that turns
// while the finger is down, and the two-part title. Heirs override titleClick to act on a tap
// (and call the base's to put the arrow back).
class BaseTitleClickableViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int kTitleButtonTag = 2000;
    static constexpr int kLeftTitleButtonTag = 3000;
    static constexpr int kRightTitleButtonTag = 4000;

    // The tappable title: bold 18, at least 120 points wide, the arrow right of the text.
    void setTitleViewWithTitleText(const QString& text);
    // A title that looks the same without the arrow and does nothing when tapped; the text
    // turns white (or `color`) while pressed.
    void setTitleViewWithTitleTextWithoutIcon(const QString& text);
    void setTitleViewWithTitleTextWithoutIcon(const QString& text, const Color& color);
    // Two halves of 90 x 29 points, the left one chosen at first (tags 3000 and 4000).
    void setTitleViewWithButton(const QString& text, const QString& Button2);

    // The title view's button with its tag (2000, 3000, 4000), or none.
    Button* titleButton(int tag) const;

protected:
    virtual void titleClick(Button* sender);
    virtual void titleSelected(Button* sender);
    virtual void titleCancel(Button* sender);
    // Every arrow on the button shows the pressed look or the normal one.
    void changeIcon(Button* sender, bool isSelected);

private:
    Button* makeTitleButton(const QString& text, const Font& font, const Color& highlighted);
    void bindTitleActions(Button* button);
};
