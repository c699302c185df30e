#pragma once

// The network-activity indicator in the status bar: shown while visible is set (a plain switch,
// as on the phone: the last call wins).
namespace NetworkActivityIndicator {

void setVisible(bool visible);
bool isVisible();

}  // namespace NetworkActivityIndicator
