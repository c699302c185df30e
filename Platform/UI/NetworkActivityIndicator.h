#pragma once

// The network-activity indicator in the status bar. Shown while visible is set; counted, so
// that overlapping requests can each show and hide it.
namespace NetworkActivityIndicator {

void setVisible(bool visible);
bool isVisible();

}  // namespace NetworkActivityIndicator
