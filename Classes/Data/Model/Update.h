#pragma once

#include <QJsonObject>
#include <QString>

// An update offer handed to a More menu: the version, what changed, and where it lies.
class Update {
public:
    QString update;
    QString path;
    QString update_log;
    QString version;

    static Update initWithDictionary(const QJsonObject& dictionary);
};
