#pragma once

#include <QColor>
#include <QString>

// Colours from hex texts such as "#42b7ea".
class CUIToolkit {
public:
    static QColor hexColor(const QString& text);
};
