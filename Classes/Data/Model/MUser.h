#pragma once

#include <QJsonObject>
#include <QString>

// The rider's account as the first-run reply gives it; id 0 means none was made.
class MUser {
public:
    int _id = 0;
    QString type;

    static MUser initWithDictionary(const QJsonObject& dictionary);
};
