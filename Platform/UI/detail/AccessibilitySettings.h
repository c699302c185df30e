#pragma once

#include <QString>
#include <optional>

#include "Platform/UI/View.h"

// What a screen set of a view's accessibility element; what is not set comes from the view.
struct View::AccessibilitySettings {
    std::optional<bool> element;
    std::optional<QString> label;
    std::optional<QString> value;
    QString hint;
    std::optional<unsigned> traits;
    bool hidden = false;
};
