#pragma once

class AlertView;

// Optional callbacks of an alert.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // The rider tapped a button (not sent for dismissWithClickedButtonIndex).
    virtual void alertViewClickedButtonAtIndex(AlertView*, int /*buttonIndex*/) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView*, int) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView*, int) {}
};
