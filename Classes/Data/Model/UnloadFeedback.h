#pragma once

#include "Classes/Data/Model/BaseMessage.h"

// One message of a feedback thread. `isself` 1 is the rider's own; anything else is the
// service's reply. A thread's messages are ordered by id.
class UnloadFeedback : public BaseMessage {
public:
    int _id = 0;
    int isself = 0;

    static UnloadFeedback initWithDictionary(const QJsonObject& dictionary);
};
