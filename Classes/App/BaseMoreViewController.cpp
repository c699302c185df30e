#include "Classes/App/BaseMoreViewController.h"

#include "Platform/UI/NavigationItem.h"

void BaseMoreViewController::selfNavigationBackItem()
{
    setUpBarButtonWithType(BarButtonKindDrawer, &BaseMoreViewController::vctrlBack);
    navigationItem()->setHidesBackButton(true);
}

// No drawer holds this screen in this app; there is nothing to go back to.
void BaseMoreViewController::vctrlBack() {}
