#pragma once

#include <QList>
#include <optional>

#include "Classes/Data/BaseModel.h"
#include "Classes/Data/Model/AreaDetail.h"
#include "Classes/Data/Model/BaseArea.h"
#include "Classes/Data/Model/HomeCell.h"
#include "Classes/Data/Model/SearchHis.h"
#include "Classes/Data/Model/StartScreen.h"
#include "Classes/Data/Model/TLNotice.h"

// The reply of a city switch ("SingleArea.ashx"): the chosen city's record and what is shown
// around it. Its hub points ("flag_poi") are read by ReplyValues::hubPoints once the city
// chooser has taken the reply.
class SingleArea : public BaseModel {
public:
    AreaDetail area_detail;
    SearchHis search_his;
    StartScreen start_screen;
    QList<TLNotice> notices;
    QList<BaseArea> poi_category;
    QList<QList<HomeCell>> find;

    // The whole reply; none when its "success" is 0 or absent.
    static std::optional<SingleArea> initWithDictionary(const QJsonObject& reply);
};
