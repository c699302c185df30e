#pragma once

#include <QByteArray>
#include <QString>

namespace citysim {

// The start-screen pictures the configuration server hands out, drawn here: "bg1.png" and
// "bg2.png" (640 x 960 backgrounds), "logo1.png" and "logo2.png" (400 x 120). Shapes only, so
// they draw without a font or a windowing system. Empty for any other name.
QByteArray startImagePng(const QString& fileName);

}  // namespace citysim
