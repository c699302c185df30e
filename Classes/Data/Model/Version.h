#pragma once

#include <QJsonObject>
#include <QString>

// The newest app version the server knows, for the version check.
class Version {
public:
    QString url;
    QString msg;
    QString version;
    int upgrade = 0;

    static Version initWithDictionary(const QJsonObject& dictionary);
};
