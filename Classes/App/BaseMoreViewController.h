#pragma once

#include "Classes/App/BaseViewController.h"

// A screen meant to live in a side drawer: its left button (kind 0) would bring the drawer's
// previous screen back. The app has no drawer, so the button is there and does nothing.
class BaseMoreViewController : public BaseViewController {
    Q_OBJECT
public:
    void selfNavigationBackItem() override;
    void vctrlBack() override;
};
