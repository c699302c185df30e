#pragma once

#include <QString>

// A searched name and when it was last searched.
class BaseHistoryItem {
public:
    QString name;
    QString time;
};
