#pragma once

#include <QRectF>

// The phone's main screen: 320 x 568 points at two pixels per point.
namespace Screen {

inline QRectF bounds()
{
    return QRectF(0, 0, 320, 568);
}
inline double scale()
{
    return 2.0;
}
inline double statusBarHeight()
{
    return 20.0;
}
inline double navigationBarHeight()
{
    return 44.0;
}

}  // namespace Screen
