#include "tools/citysim/CityExtras.h"

#include <QDate>

#include "tools/citysim/City.h"
#include "tools/citysim/Rng.h"

namespace citysim {

void addNotices(City& city, Rng& rng)
{
    // Thirty notices, so that a client sees more than one page of twenty.
    const QDate first(2024, 3, 1);
    for (int id = 1; id <= 30; ++id) {
        const LineDirection& line = city.lines[rng.range(0, int(city.lines.size()) - 1)];
        Notice n;
        n.id = id;
        n.category = id % 3 == 0 ? 2 : 1;
        if (n.category == 2) {
            n.title = QStringLiteral("%1临时改道").arg(line.name);
            n.content = QStringLiteral("因道路施工，%1自%2起临时改道运行，请乘客留意站牌信息。")
                            .arg(line.name, first.addDays(id).toString(QStringLiteral("M月d日")));
        } else {
            n.title = QStringLiteral("%1运营时间调整").arg(line.name);
            n.content = QStringLiteral("%1首班车调整为%2，末班车调整为%3。")
                            .arg(line.name, line.firstTime(), line.lastTime());
        }
        n.recordTime = first.addDays(id).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:30:00");
        city.notices.append(n);
    }
}

void addPlaces(City& city, Rng& rng)
{
    city.placeCategories = {
        {QStringLiteral("bus"), QStringLiteral("公交站")},    {QStringLiteral("bike"), QStringLiteral("公共自行车")},
        {QStringLiteral("hospital"), QStringLiteral("医院")}, {QStringLiteral("school"), QStringLiteral("学校")},
        {QStringLiteral("mall"), QStringLiteral("商场")},
    };
    int id = 1;
    for (const PlaceCategory& category : city.placeCategories) {
        for (int i = 0; i < 5; ++i, ++id) {
            const Stop& near = city.stops[rng.range(0, int(city.stops.size()) - 1)];
            const QString& stationName = city.groups[near.group].name;
            Place p;
            p.id = id;
            p.category = category.code;
            p.name = category.code == QLatin1String("bus") ? stationName : stationName + category.name;
            p.area = city.name;
            p.addr = QStringLiteral("嵘洲市%1附近").arg(stationName);
            p.tel = {QStringLiteral("0595-%1").arg(rng.range(2000000, 8999999))};
            p.summary = QStringLiteral("%1，靠近%2公交站。").arg(p.name, stationName);
            p.lon = near.lon + 0.0008;
            p.lat = near.lat + 0.0005;
            p.sourceId = 100 + id;
            if (category.code == QLatin1String("bike"))
                p.bikeDocks = rng.range(20, 40);
            city.places.append(p);
        }
    }
}

void addHubPoints(City& city)
{
    const QList<std::pair<QString, QString>> hubs{
        {QStringLiteral("嵘洲火车站"), QStringLiteral("train")},
        {QStringLiteral("嵘洲机场"), QStringLiteral("airport")},
        {QStringLiteral("嵘洲汽车站"), QStringLiteral("coach")},
    };
    for (const auto& [name, type] : hubs) {
        HubPoint hub{name, type, {}};
        const int group = city.groupIndexByName(name);
        if (group >= 0) {
            hub.stations.append(name);
            // The stations one stop away on the lines that serve the hub.
            for (int lineIndex : city.linesThroughGroup(group)) {
                const LineDirection& line = city.lines[lineIndex];
                for (int i = 0; i + 1 < line.stops.size(); ++i) {
                    if (city.stops[line.stops[i]].group != group)
                        continue;
                    const QString& next = city.groups[city.stops[line.stops[i + 1]].group].name;
                    if (!hub.stations.contains(next) && hub.stations.size() < 4)
                        hub.stations.append(next);
                }
            }
        }
        city.hubs.append(hub);
    }
}

void addAreaList(City& city)
{
    auto c = [](const char* code, const char* name, int status, int hot, int offer, const char* source) {
        return AreaCity{QString::fromLatin1(code), QString::fromUtf8(name), status, hot, offer,
                        QString::fromUtf8(source)};
    };
    city.provinces = {
        {QStringLiteral("fj"),
         QStringLiteral("福建"),
         {AreaCity{city.code, city.name, 0, 1, 1, QStringLiteral("嵘洲公交集团")},
          c("xiamen", "厦门", 0, 2, 3, "厦门公交集团"), c("fuzhou", "福州", 0, 3, 1, "福州公交集团"),
          c("quanzhou", "泉州", 0, 0, 2, "泉州公交"), c("zhangzhou", "漳州", 2, 0, 1, "漳州公交"),
          c("putian", "莆田", 1, 0, 0, "莆田公交")}},
        {QStringLiteral("zj"),
         QStringLiteral("浙江"),
         {c("hangzhou", "杭州", 0, 4, 1, "杭州公交集团"), c("ningbo", "宁波", 0, 0, 3, "宁波公交"),
          c("wenzhou", "温州", 0, 0, 4, "温州公交"), c("shaoxing", "绍兴", 2, 0, 1, "绍兴公交")}},
        {QStringLiteral("js"),
         QStringLiteral("江苏"),
         {c("nanjing", "南京", 0, 5, 1, "南京公交集团"), c("suzhou", "苏州", 0, 6, 3, "苏州公交"),
          c("wuxi", "无锡", 0, 0, 2, "无锡公交"), c("changzhou", "常州", 1, 0, 0, "常州公交")}},
        {QStringLiteral("gd"),
         QStringLiteral("广东"),
         {c("guangzhou", "广州", 0, 7, 1, "广州公交集团"), c("shenzhen", "深圳", 0, 8, 1, "深圳公交集团"),
          c("zhuhai", "珠海", 0, 0, 3, "珠海公交"), c("shantou", "汕头", 0, 0, 0, "汕头公交")}},
        {QStringLiteral("sc"),
         QStringLiteral("四川"),
         {c("chengdu", "成都", 0, 9, 1, "成都公交集团"), c("mianyang", "绵阳", 0, 0, 2, "绵阳公交")}},
    };
}

}  // namespace citysim
