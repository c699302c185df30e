#pragma once

#include <QString>

class QColor;

// An RGBA colour, each component 0..1. Independent of any toolkit type so that screens can
// keep colours as plain values.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    // Components of 0..255 and an opacity of 0..1.
    static Color rgb(int red, int green, int blue, double alpha = 1.0);
    static Color white(double white, double alpha = 1.0);

    static Color clearColor() { return {0, 0, 0, 0}; }
    static Color blackColor() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    static Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color redColor() { return {1, 0, 0, 1}; }
    static Color greenColor() { return {0, 1, 0, 1}; }
    static Color blueColor() { return {0, 0, 1, 1}; }
    static Color orangeColor() { return {1, 0.5, 0, 1}; }

    // A colour from a hex text "RRGGBB" or "RRGGBBAA", "#" allowed in front, read by the app's
    // one rule (HexColor): the alpha pair is a hexadecimal number divided by 100 (so "64" is
    // opaque), clamped to 0..1; without one the colour is opaque.
    static Color fromHex(const QString& text);

    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    bool isClear() const { return a <= 0; }

    // 0..255 components, rounded; for tests and hex output.
    int red255() const;
    int green255() const;
    int blue255() const;
    QString hexText() const;  // "#rrggbb" (alpha not included)

    QColor toQColor() const;
    static Color fromQColor(const QColor& color);

    bool operator==(const Color& other) const;
};
