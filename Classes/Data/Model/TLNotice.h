#pragma once

#include "Classes/Data/Model/BaseMessage.h"

// A notice of the city. Notices are listed newest (largest id) first.
class TLNotice : public BaseMessage {
public:
    int _id = 0;
    int category = 0;
    QString title;

    static TLNotice initWithDictionary(const QJsonObject& dictionary);
};
