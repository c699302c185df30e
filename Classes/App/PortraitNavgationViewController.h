#pragma once

#include "Platform/UI/NavigationController.h"

// The navigation controller modal screens are presented in (the city chooser from the More
// menu, the microblog share screen). It never rotates.
class PortraitNavgationViewController : public NavigationController {
    Q_OBJECT
public:
    PortraitNavgationViewController() = default;
    static PortraitNavgationViewController* initWithRootViewController(ViewController* root);

    bool shouldAutorotate() const { return false; }
};
