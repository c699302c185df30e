#pragma once

// The progress bar along the bottom of the status bar, for long work the app runs without a
// screen of its own (the offline-map download). Shown from the first progress report; hidden
// once it reaches 1 and after a failure, until the next report.
namespace StatusBarProgress {

// 0 to 1 (clamped); 1 or more hides the bar.
void setProgress(double progress);
// The work failed: the bar goes.
void showError();
bool isVisible();
double progress();

}  // namespace StatusBarProgress
