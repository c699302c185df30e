#pragma once

#include "Classes/Data/Model/LineBase.h"

// A line at a position.
class LinePos : public LineBase {
public:
    double lon = 0.0;
    double lat = 0.0;
};
