#pragma once

#include <QPointer>

#include "Classes/App/BaseShareViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Platform/UI/Popover.h"

class Button;
class ImageView;

// The base of the detail screens: a favourite button, a guard while the screen's data is still
// loading, and the tool popover (favourite, share, settings, error report, copy) opened from a
// bar button on the right.
class BaseToolViewController : public BaseShareViewController, public CallBackDelegate, public PopoverDelegate {
    Q_OBJECT
public:
    ~BaseToolViewController() override;

    // The screen's data has arrived: the popover may open.
    void networkFinish() { _isNetworkFinished = true; }
    bool isNetworkFinished() const { return _isNetworkFinished; }

    // Shows the favourite state on the heir's own favourite button, when it has one.
    virtual void isCollected();
    virtual void collectBtnAction() {}
    void copyBtnAction();
    void shareBtnAction();
    void setBtnAction();
    void errorBtnAction();
    // Opens the popover, or closes the open one; before the data has arrived it says so once.
    void pullDwonAction();
    // A popover entry was chosen.
    void callBackWithIDType(unsigned identifier, unsigned type) override;
    void dismissPopoverController();
    void hidePopoverController();
    Popover* popoverController() const { return _popoverController; }
    bool popoverControllerShouldDismissPopover(Popover*) override { return true; }
    void popoverControllerDidDismissPopover(Popover*) override;
    static PopoverLook improvedContainerViewProperties();

    // The pull-down bar button that opens the popover, added right of the bar's other items.
    void addPullDownBarButton();

protected:
    bool _isNetworkFinished = false;
    bool _hadShowWaitDialog = false;
    bool _noColl = false;
    bool _isCollected = false;
    QPointer<Button> _collButton;
    QPointer<ImageView> _collButtonImagView;

private:
    QPointer<Popover> _popoverController;
    QPointer<BarButtonItem> _pullDownItem;
};
