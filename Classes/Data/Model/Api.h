#pragma once

#include <QJsonObject>
#include <QString>

// Where a city's real-time server is and how to sign in to it.
class Api {
public:
    QString url;   // base URL; request paths are appended to it without a separator
    QString auth;  // Base64 of the Triple-DES enciphered credential
    int access_level = 0;

    static Api initWithDictionary(const QJsonObject& dictionary);
};
