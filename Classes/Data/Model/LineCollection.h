#pragma once

#include <QString>

#include "Classes/Data/Model/LineBase.h"

// A favourite line. The user database fills the line id, name and destination; the older
// per-city favourite table fills every field.
class LineCollection : public LineBase {
public:
    int sId = 0;
    QString saveTime;
    QString currentSta;
    QString fromSta;
    QString toSta;
};
