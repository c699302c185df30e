#pragma once

#include <QList>

#include "Classes/Data/Model/BaseMessage.h"
#include "Classes/Data/Model/UnloadFeedback.h"

// A feedback thread: the rider's first message, the contact left with it, and the replies the
// phone did not have yet. `title` is the thread id again, as text; it is stored and not shown.
class Feedback : public BaseMessage {
public:
    int fbid = 0;
    QString title;
    QString contact;
    QList<UnloadFeedback> unloadList;

    static Feedback initWithDictionary(const QJsonObject& dictionary);
};
