#pragma once

#include <QByteArray>
#include <QString>

namespace citysim {

// The pictures the configuration server hands out, drawn here: the start screen's "bg1.png" and
// "bg2.png" (640 x 960 backgrounds), "logo1.png" and "logo2.png" (400 x 120); the home tiles'
// "tile_guide@2x.png", "tile_hotline@2x.png" and "tile_taxi@2x.png" (70 x 70, white on clear)
// and "tile_poster@2x.png" (144 x 204, a whole small tile). Shapes only, so they draw without a
// font or a windowing system. Empty for any other name.
QByteArray startImagePng(const QString& fileName);

}  // namespace citysim
