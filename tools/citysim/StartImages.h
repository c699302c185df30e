#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace citysim {

// The pictures the configuration server hands out, drawn here: the start screen's "bg1.png" and
// "bg2.png" (640 x 960 backgrounds), "logo1.png" and "logo2.png" (400 x 120); the home tiles'
// "tile_guide@2x.png", "tile_hotline@2x.png" and "tile_taxi@2x.png" (70 x 70, white on clear)
// and "tile_poster@2x.png" (144 x 204, a whole small tile). Shapes only, so they draw without a
// font or a windowing system. "bg1_<w>x<h>.png" and "bg2_<w>x<h>.png" are the backgrounds drawn
// for a screen of that many pixels. Empty for any other name.
QByteArray startImagePng(const QString& fileName);

// The screen size an app reports in its handshake ("Rr": "640,1136"), or an invalid size.
QSize screenPixelsFromText(const QString& text);
QString backgroundFileName(int variant, QSize pixels);

}  // namespace citysim
