#pragma once

#include <QSizeF>
#include <memory>

class QApplication;

// The phone's window on a desktop: drawn at the desktop's scale (QT_SCALE_FACTOR, and the
// screen's own), or smaller where the screen's available area is too small for it at that scale.
namespace WindowFit {

// The scale factor at which a window of `window` points fits in `available`, an area measured in
// points at `factor`, the factor in use: `factor` itself when the window fits, else smaller by
// what its tighter side lacks, so that the window keeps the phone's shape. Never larger than
// `factor`; an empty area leaves it as it is.
double fittedScaleFactor(const QSizeF& window, const QSizeF& available, double factor);

// Makes the application, made anew at the fitted scale factor when the window would not fit the
// primary screen's available area. Qt reads its scale factor only as an application starts.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv);

}  // namespace WindowFit
