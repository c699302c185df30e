/*
 * Builds the never-rotating stack with the given screen as its only root, set without animation. A
 * null root leaves the stack empty.
 */
#include "Classes/App/PortraitNavgationViewController.h"

PortraitNavgationViewController* PortraitNavgationViewController::initWithRootViewController(ViewController* root)
{
    auto* nav = new PortraitNavgationViewController();
    if (root)
        nav->setViewControllers({root}, false);
    return nav;
}
