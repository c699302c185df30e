#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>

#include "Classes/App/CallBackDelegate.h"
#include "Platform/Core/DelegatePointer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TabBarController.h"

#include "Platform/UI/Button.h"


// A tab-bar controller with the app's own tab buttons: at most five, sharing the view's width
// on the (hidden) tab bar's place, the current one in a larger font with a focus bar sliding
// under it. A tap on another tab tells the callback delegate (a keyword of nil) and switches;
// a tap on the current tab does nothing.
class CustomTabBar : public TabBarController {
    Q_OBJECT
public:
    CustomTabBar();
    ~CustomTabBar() override;

    // Builds the buttons for the screens set now and selects the first.
    void customTabBar();
    void selectedTab(Button* button);
    void slideTabBg(Button* button);
    void hideRealTabBar();

    QList<Button*> buttons() const;
    int currentSelectedIndex() const { return _currentSelectedIndex; }
    ImageView* slideBg() const { return _slideBg; }
    QRectF slideBgFrame() const { return _slideBgFrame; }
    bool hadCustom() const { return _hadCustom; }

    DelegatePointer<CallBackDelegate> callBackDelegate;

    static constexpr int kMaximumButtons = 5;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QPointer<ImageView> _slideBg;
    QRectF _slideBgFrame;
    bool _hadCustom = false;
    QList<QPointer<Button>> _buttons;
    int _currentSelectedIndex = -1;
};
