#pragma once

#include <QSize>
#include <QStringList>

#include "Classes/App/BaseViewController.h"
#include "Platform/UI/ScrollViewDelegate.h"

class Button;
class PageControl;
class ScrollView;

// The four-page picture guide, presented modally. The close button waits below the screen and
// slides up once a swipe settles on the last page; it then stays, also when the rider swipes
// back.
class HelpViewController : public BaseViewController, private ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPageCount = 4;

    static HelpViewController* initWithNeedDismiss(bool dismiss);

    // The pictures for a screen of the given size in pixels: the tall series on a 640 x 1136
    // screen, the short one otherwise.
    static QStringList pageImageNames(const QSize& screenModePixels);

    ScrollView* helpScrollView() const { return mHelpScrollView; }
    PageControl* pageCtrl() const { return _pageCtrl; }
    Button* dismissBtn() const { return _dismissBtn; }

    void pageTurn(PageControl* control);
    void dismissAction();
    void dismiss();

    bool shouldAutorotate() const override { return false; }

protected:
    void viewDidLoad() override;

private:
    HelpViewController() = default;
    void scrollViewDidEndDecelerating(ScrollView* scrollView) override;

    ScrollView* mHelpScrollView = nullptr;
    PageControl* _pageCtrl = nullptr;
    Button* _dismissBtn = nullptr;
    bool _dismiss = false;
};
