#pragma once

#include "Classes/Data/BaseModel.h"
#include "Classes/Data/Model/AreaList.h"
#include "Classes/Data/Model/Version.h"

// What the first-run and later-run replies share, read from the object under "result".
class BaseStartUp : public BaseModel {
public:
    int _id = 0;  // the start record's id, kept as "startRecordId"
    Version ver;
    AreaList area_list;

    static BaseStartUp initWithDictionary(const QJsonObject& result);

protected:
    void readStartUp(const QJsonObject& result);
};
