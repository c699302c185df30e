#pragma once

#include <QJsonObject>
#include <QString>

// What notices and feedback messages share: the text and its time as the server writes it.
class BaseMessage {
public:
    QString content;
    QString recordTime;

    static BaseMessage initWithDictionary(const QJsonObject& dictionary);

protected:
    void readMessage(const QJsonObject& dictionary);
};
