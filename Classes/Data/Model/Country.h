#pragma once

#include <QJsonObject>
#include <QList>

#include "Classes/Data/Model/BaseArea.h"
#include "Classes/Data/Model/Province.h"

// A country of the area list with its provinces in reply order.
class Country : public BaseArea {
public:
    QList<Province> provinces;

    static Country initWithDictionary(const QJsonObject& dictionary);
};
