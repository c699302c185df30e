#pragma once

#include <QList>
#include <optional>

#include "Classes/Data/Model/AreaDetail.h"
#include "Classes/Data/Model/BaseArea.h"
#include "Classes/Data/Model/BaseStartUp.h"
#include "Classes/Data/Model/Feedback.h"
#include "Classes/Data/Model/HomeCell.h"
#include "Classes/Data/Model/SearchHis.h"
#include "Classes/Data/Model/StartScreen.h"
#include "Classes/Data/Model/TLNotice.h"

// The reply of a later launch's handshake ("StartRecord.ashx"): the current city's record and
// everything shown around it. Its hub points ("flag_poi") are read by ReplyValues::hubPoints
// once the handshake has taken the reply.
class StartRecord : public BaseStartUp {
public:
    AreaDetail area_detail;
    SearchHis search_his;
    StartScreen start_screen;
    QList<Feedback> feedbck;
    QList<TLNotice> notices;
    QList<QList<HomeCell>> find;
    QList<BaseArea> poi_category;

    // The whole reply; none when its "success" is 0 or absent.
    static std::optional<StartRecord> initWithDictionary(const QJsonObject& reply);
};
