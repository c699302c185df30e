#pragma once

#include <QList>

#include "Classes/Data/BaseModel.h"
#include "Classes/Data/Model/Annoucement.h"

// The older notice reply: the envelope and its announcements under "notice". No request of the
// app gets this reply any more (notices come as TLNotice records); it still reads as it comes.
class Notice : public BaseModel {
public:
    QList<Annoucement> annoucement;

    static Notice initWithDictionary(const QJsonObject& dictionary);
};
