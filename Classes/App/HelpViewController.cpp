/*
 * A paged help guide of kPageCount full-screen images, with a page control over their bottom edge
 * and a dismiss button parked just below the view. Scrolling updates the page control, and tapping
 * the control scrolls the pages. Reaching the last page slides the button up into sight. The
 * button, like dismiss(), closes the guide with an animation.
 */
#include "Classes/App/HelpViewController.h"

#include <cmath>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"

HelpViewController* HelpViewController::initWithNeedDismiss(bool dismiss)
{
    auto* help = new HelpViewController();
    help->_dismiss = dismiss;
    return help;
}

QStringList HelpViewController::pageImageNames(const QSize& screenModePixels)
{
    // Only a 640 x 1136 pixel screen, such as 320 x 568 points at scale 2, gets the -568@2x
    // images. Every other size gets the plain set, numbered from 0.
    const bool tall = screenModePixels == QSize(640, 1136);
    QStringList names;
    for (int i = 0; i < kPageCount; ++i)
        names << (tall ? QStringLiteral("imgv_help-568@2x_%1.png") : QStringLiteral("imgv_help_%1.png")).arg(i);
    return names;
}

void HelpViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("使用帮助"));
    const double w = view()->width();
    const double h = view()->height();
    const QSizeF mode = Screen::bounds().size() * Screen::scale();
    const QStringList pages = pageImageNames(mode.toSize());

    mHelpScrollView = new ScrollView(QRectF(0, 0, w, h));
    for (int i = 0; i < kPageCount; ++i) {
        auto* page = new ImageView(QRectF(i * w, 0, w, h));
        page->setImage(Image::named(pages[i]));
        mHelpScrollView->addSubview(page);
    }
    mHelpScrollView->setContentSize(QSizeF(kPageCount * w, h));
    mHelpScrollView->setPagingEnabled(true);
    mHelpScrollView->setBounces(false);
    mHelpScrollView->setShowsHorizontalScrollIndicator(false);
    mHelpScrollView->setDelegate(this);
    view()->addSubview(mHelpScrollView);

    _pageCtrl = new PageControl(QRectF(0, h - 30, w, 30));
    _pageCtrl->setNumberOfPages(kPageCount);
    _pageCtrl->setCurrentPage(0);
    _pageCtrl->addTarget(this, &HelpViewController::pageTurn, ControlEventValueChanged);
    view()->addSubview(_pageCtrl);

    // The button sits at y = h, just outside the view, until the last page is reached.
    _dismissBtn = new Button(QRectF(0, h, w, 50));
    _dismissBtn->setImage(Image::named(QStringLiteral("icon_dismiss_btn_n.png")), ControlStateNormal);
    _dismissBtn->setImage(Image::named(QStringLiteral("icon_dismiss_btn_p.png")), ControlStateHighlighted);
    _dismissBtn->addTarget(this, &HelpViewController::dismissAction, ControlEventTouchUpInside);
    view()->addSubview(_dismissBtn);
}

void HelpViewController::scrollViewDidEndDecelerating(ScrollView* scrollView)
{
    // The page is the offset in whole widths: an offset of 640 over a width of 320 is page 2.
    const int page = static_cast<int>(std::floor(scrollView->contentOffset().x() / scrollView->width()));
    if (page == kPageCount - 1) {
        const double h = view()->height();
        QPointer<Button> button(_dismissBtn);
        View::animateWithDuration(0.3, [button, h] {
            if (button)
                button->setY(h - button->height() - 44);
        });
    }
    _pageCtrl->setCurrentPage(page);
}

void HelpViewController::pageTurn(PageControl* control)
{
    if (!control)
        return;
    // Scrolls, animated, to the control's page times the scroll view's width.
    mHelpScrollView->setContentOffset(QPointF(control->currentPage() * mHelpScrollView->width(), 0), true);
}

void HelpViewController::dismissAction()
{
    dismiss();
}

void HelpViewController::dismiss()
{
    dismissViewControllerAnimated(true);
}
