/*
 * Gives a screen a tool menu behind a pull-down bar button, offering collect, copy, error report,
 * share and settings. A tap builds a popover of ToolPopViewController, which reports the chosen
 * item back through callBackWithIDType. The open popover lives in _popoverController, a guarded
 * pointer that each close path clears before dismissing and deleting it. Before the screen's
 * network data has finished, a tap shows a wait message instead.
 */
#include "Classes/Bus/BaseToolViewController.h"

#include "Classes/App/ScreenMakers.h"
#include "Classes/App/ShareRules.h"
#include "Classes/Bus/ToolPopViewController.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/Pasteboard.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"

BaseToolViewController::~BaseToolViewController()
{
    dismissPopoverController();
}

// Wires the collect button's tap and picks its picture from _isCollected; it is called again
// whenever that state should show.
void BaseToolViewController::isCollected()
{
    if (_collButton)
        _collButton->addTarget(this, &BaseToolViewController::collectBtnAction, ControlEventTouchUpInside);
    if (_collButtonImagView)
        _collButtonImagView->setImage(
            Image::named(QString::fromLatin1(_isCollected ? "btn_collected.png" : "btn_collection.png")));
}

void BaseToolViewController::copyBtnAction()
{
    // With no text to copy, the failure message shows and the pasteboard is left untouched.
    if (_shareMessage.isEmpty()) {
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("复制失败"));
        return;
    }
    Pasteboard::generalPasteboard().setString(_shareMessage);
    DialogUtils::createDialogWithDelegate(this, QStringLiteral("已复制到剪切板"));
}

void BaseToolViewController::shareBtnAction()
{
    share();  // every screen is portrait already
}

void BaseToolViewController::setBtnAction()
{
    ScreenMakers::pushSettingScreen(navigationController(), true);
}

void BaseToolViewController::errorBtnAction()
{
    const QString report = ShareRules::errorReportText(_shareMessage);
    ViewController* screen = ScreenMakers::makeErrorReportScreen(report);
    NavigationController* nav = navigationController();
    // The maker may return no screen, and without a navigation controller nothing can be pushed;
    // either way the screen is deleted and _shareMessage keeps its text.
    if (!screen || !nav) {
        delete screen;
        return;  // no error-report screen in this build
    }
    _shareMessage = report;
    nav->pushViewController(screen, true);
}

PopoverLook BaseToolViewController::improvedContainerViewProperties()
{
    return PopoverLook::standard();
}

void BaseToolViewController::addPullDownBarButton()
{
    // Screens add it on every appearance; the bar keeps one.
    if (_pullDownItem && navigationItem()->rightBarButtonItems().contains(_pullDownItem.data()))
        return;
    auto* button = new Button(QRectF(0, 0, 26, 26));
    button->setImage(Image::named(QStringLiteral("barbutton_pulldown_icon_normal")));
    button->addTarget(this, &BaseToolViewController::pullDwonAction, ControlEventTouchUpInside);
    // The new item is put first among the existing right-hand items, and those items stay.
    QList<BarButtonItem*> items = navigationItem()->rightBarButtonItems();
    _pullDownItem = BarButtonItem::initWithCustomView(button);
    items.prepend(_pullDownItem);
    navigationItem()->setRightBarButtonItems(items);
}

void BaseToolViewController::pullDwonAction()
{
    if (!_isNetworkFinished) {
        // The wait message shows once, and later taps before loading ends do nothing.
        if (!_hadShowWaitDialog) {
            _hadShowWaitDialog = true;
            DialogUtils::createDialogWithDelegate(this, QStringLiteral("稍等一下，数据正在载入中."));
        }
        return;
    }
    // A tap while the menu is open closes it, making the button a toggle.
    if (_popoverController) {
        hidePopoverController();
        return;
    }
    // Screens marked _noColl get the menu without the collected state.
    ToolPopViewController* content = _noColl ? ToolPopViewController::initWithStyle(0)
                                              : ToolPopViewController::initWithStyle(0, _isCollected);
    content->callBackDelegate = this;
    auto* popover = new Popover(content, this);
    popover->setLook(improvedContainerViewProperties());
    popover->setPopoverContentSize(content->contentSizeForViewInPopover());
    popover->setDelegate(this);
    // The navigation bar stays touchable under the popover, so the pull-down button can be tapped
    // again to close it.
    if (NavigationController* nav = navigationController())
        popover->setPassthroughViews({nav->navigationBar()});
    _popoverController = popover;
    // The popover points at the bar item when there is one, otherwise at a 40 by 1 strip at the
    // top right of the view.
    if (_pullDownItem)
        popover->presentFromBarButtonItem(_pullDownItem, PopoverArrowDirectionUp | PopoverArrowDirectionDown, true);
    else
        popover->presentFromRect(QRectF(view()->width() - 40, 0, 40, 1), view(),
                                 PopoverArrowDirectionUp | PopoverArrowDirectionDown, true);
}

void BaseToolViewController::callBackWithIDType(unsigned identifier, unsigned type)
{
    Q_UNUSED(identifier);
    // The menu closes before the action runs, so a pushed screen or dialog is not covered by it.
    dismissPopoverController();
    switch (type) {
    case ToolItem::Collect:
        collectBtnAction();
        break;
    case ToolItem::Copy:
        copyBtnAction();
        break;
    case ToolItem::Error:
        errorBtnAction();
        break;
    case ToolItem::Share:
        shareBtnAction();
        break;
    case ToolItem::Setting:
        setBtnAction();
        break;
    default:
        break;
    }
}

void BaseToolViewController::dismissPopoverController()
{
    if (Popover* popover = _popoverController.data()) {
        // Cleared first, so a dismiss callback fired during the call no longer finds this popover
        // as the current one; this path closes without animation, as the destructor needs.
        _popoverController = nullptr;
        popover->dismissPopoverAnimated(false);
        popover->deleteLater();
    }
}

void BaseToolViewController::hidePopoverController()
{
    if (Popover* popover = _popoverController.data()) {
        _popoverController = nullptr;
        popover->dismissPopoverAnimated(true);
        popover->deleteLater();
    }
}

void BaseToolViewController::popoverControllerDidDismissPopover(Popover* popover)
{
    // The rider closing the popover by tapping outside lands here; only the current popover clears
    // the pointer, and any popover given is deleted later.
    if (popover == _popoverController.data())
        _popoverController = nullptr;
    if (popover)
        popover->deleteLater();
}
