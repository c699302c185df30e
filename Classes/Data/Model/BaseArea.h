#pragma once

#include <QJsonObject>
#include <QString>

// A code and a name: the common part of countries, provinces and cities, and on its own a
// place category of the start-up replies.
class BaseArea {
public:
    QString code;
    QString name;

    static BaseArea initWithDictionary(const QJsonObject& dictionary);

protected:
    void readArea(const QJsonObject& dictionary);
};
