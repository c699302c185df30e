#pragma once

#include <QJsonObject>
#include <QString>

// The envelope every configuration-server reply comes in: "success" (1 ok, 0 failed),
// "message", and the payload under "result".
class BaseModel {
public:
    int success = 0;
    QString message;

    static BaseModel initWithDictionary(const QJsonObject& dictionary);

    // The integer value of "success" of a whole reply; 0 when absent or null, which callers
    // treat as a failed reply.
    static int successOf(const QJsonObject& reply);

protected:
    void readDictionary(const QJsonObject& dictionary);
};
