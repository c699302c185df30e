/*
 * Fills the parts of the city beside the bus network, each drawn from the stations and lines
 * already built: notices about random lines, points of interest next to random stops, the three
 * transport hubs with their neighbouring stations, and a fixed list of provinces and cities. The
 * functions that take an Rng consume the generator shared with the network in a fixed order.
 * Changing how many values any of them draws therefore shifts every later value for the same seed.
 * addHubPoints needs City::index() to have run.
 */
#include "tools/citysim/CityExtras.h"

#include <QDate>

#include "tools/citysim/City.h"
#include "tools/citysim/Rng.h"

namespace citysim {

void addNotices(City& city, Rng& rng)
{
    // Thirty notices, so that a client sees more than one page of twenty.
    const QDate first(2024, 3, 1);
    // Each pick needs at least one line; generateCity always makes at least one pair.
    for (int id = 1; id <= 30; ++id) {
        const LineDirection& line = city.lines[rng.range(0, int(city.lines.size()) - 1)];
        Notice n;
        n.id = id;
        // Every third id is a detour (category 2): ids 3, 6, …, 30 give ten detours and twenty
        // timetable changes.
        n.category = id % 3 == 0 ? 2 : 1;
        if (n.category == 2) {
            n.title = QStringLiteral("%1临时改道").arg(line.name);
            n.content = QStringLiteral("因道路施工，%1自%2起临时改道运行，请乘客留意站牌信息。")
                            .arg(line.name, first.addDays(id).toString(QStringLiteral("M月d日")));
        } else {
            n.title = QStringLiteral("%1运营时间调整").arg(line.name);
            // Quotes the line's own first and last times through clockText, so a night line reads
            // 22:00 and 05:00.
            n.content = QStringLiteral("%1首班车调整为%2，末班车调整为%3。")
                            .arg(line.name, line.firstTime(), line.lastTime());
        }
        // Notice n is dated n days after the first date, so the dates run in id order.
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
        // Five places per category, 25 in all. The id advances with i in the loop header, so ids
        // run from 1 to 25 across the categories and sourceId from 101 to 125.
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
            // Each place sits at a fixed offset north-east of its stop, roughly 80 m east and 55 m
            // north at this latitude, so it never lies exactly on the stop.
            p.lon = near.lon + 0.0008;
            p.lat = near.lat + 0.0005;
            p.sourceId = 100 + id;
            // Only bike places get a dock count. The rest keep 0, which marks a place without live
            // counts.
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
        // A hub whose name no group carries still goes into the list, with no stations. This
        // happens on a tiny grid, where all three landmark cells fall on cell 0 and only the
        // railway station is named.
        const int group = city.groupIndexByName(name);
        if (group >= 0) {
            hub.stations.append(name);
            // The stations one stop away on the lines that serve the hub.
            for (int lineIndex : city.linesThroughGroup(group)) {
                const LineDirection& line = city.lines[lineIndex];
                // Stops one short of the end, so a terminus at the hub adds no next station. Both
                // directions of a line pass through here, which gives neighbours on either side of
                // the hub.
                for (int i = 0; i + 1 < line.stops.size(); ++i) {
                    if (city.stops[line.stops[i]].group != group)
                        continue;
                    const QString& next = city.groups[city.stops[line.stops[i + 1]].group].name;
                    // Caps the list at four names: the hub itself plus the first three distinct
                    // neighbours met, in line order.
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
    // Codes are ASCII and read as Latin-1, while names and sources are UTF-8 literals, hence the
    // two conversions.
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
        {QStringLiteral("bj"), QStringLiteral("北京"), {c("beijing", "北京", 0, 10, 1, "北京公交集团")}},
        {QStringLiteral("sh"), QStringLiteral("上海"), {c("shanghai", "上海", 0, 11, 3, "上海久事公交")}},
        {QStringLiteral("tj"), QStringLiteral("天津"), {c("tianjin", "天津", 0, 0, 1, "天津公交集团")}},
        {QStringLiteral("cq"), QStringLiteral("重庆"), {c("chongqing", "重庆", 0, 0, 1, "重庆公交集团")}},
        {QStringLiteral("hb"),
         QStringLiteral("湖北"),
         {c("wuhan", "武汉", 0, 0, 1, "武汉公交集团"), c("yichang", "宜昌", 2, 0, 2, "宜昌公交")}},
        {QStringLiteral("hn"),
         QStringLiteral("湖南"),
         {c("changsha", "长沙", 0, 0, 3, "长沙公交"), c("zhuzhou", "株洲", 0, 0, 0, "株洲公交")}},
        {QStringLiteral("sx"), QStringLiteral("陕西"), {c("xian", "西安", 0, 0, 1, "西安公交集团")}},
        {QStringLiteral("sd"),
         QStringLiteral("山东"),
         {c("qingdao", "青岛", 0, 0, 1, "青岛公交集团"), c("jinan", "济南", 0, 0, 3, "济南公交"),
          c("yantai", "烟台", 1, 0, 0, "烟台公交")}},
        {QStringLiteral("ln"),
         QStringLiteral("辽宁"),
         {c("dalian", "大连", 0, 0, 1, "大连公交"), c("shenyang", "沈阳", 0, 0, 2, "沈阳公交")}},
        {QStringLiteral("hlj"), QStringLiteral("黑龙江"), {c("haerbin", "哈尔滨", 0, 0, 1, "哈尔滨公交")}},
        {QStringLiteral("jl"), QStringLiteral("吉林"), {c("changchun", "长春", 2, 0, 1, "长春公交")}},
        {QStringLiteral("yn"), QStringLiteral("云南"), {c("kunming", "昆明", 0, 0, 1, "昆明公交集团")}},
        {QStringLiteral("gz"), QStringLiteral("贵州"), {c("guiyang", "贵阳", 0, 0, 2, "贵阳公交")}},
        {QStringLiteral("gx"),
         QStringLiteral("广西"),
         {c("nanning", "南宁", 0, 0, 1, "南宁公交"), c("guilin", "桂林", 2, 0, 3, "桂林公交")}},
        {QStringLiteral("hi"), QStringLiteral("海南"), {c("haikou", "海口", 1, 0, 0, "海口公交")}},
        {QStringLiteral("ah"), QStringLiteral("安徽"), {c("hefei", "合肥", 0, 0, 1, "合肥公交集团")}},
        {QStringLiteral("jx"), QStringLiteral("江西"), {c("nanchang", "南昌", 0, 0, 2, "南昌公交")}},
        {QStringLiteral("ha"),
         QStringLiteral("河南"),
         {c("zhengzhou", "郑州", 0, 0, 1, "郑州公交"), c("luoyang", "洛阳", 0, 0, 0, "洛阳公交")}},
        {QStringLiteral("gs"), QStringLiteral("甘肃"), {c("lanzhou", "兰州", 0, 0, 2, "兰州公交")}},
        {QStringLiteral("qh"), QStringLiteral("青海"), {c("xining", "西宁", 2, 0, 1, "西宁公交")}},
        {QStringLiteral("xz"), QStringLiteral("西藏"), {c("lasa", "拉萨", 1, 0, 0, "拉萨公交")}},
        {QStringLiteral("nm"), QStringLiteral("内蒙古"), {c("baotou", "包头", 0, 0, 3, "包头公交")}},
        {QStringLiteral("sxi"), QStringLiteral("山西"), {c("taiyuan", "太原", 0, 0, 1, "太原公交")}},
        {QStringLiteral("xj"), QStringLiteral("新疆"), {c("wulumuqi", "乌鲁木齐", 0, 0, 2, "乌鲁木齐公交")}},
        {QStringLiteral("he"), QStringLiteral("河北"), {c("shijiazhuang", "石家庄", 0, 0, 1, "石家庄公交")}},
    };
}

}  // namespace citysim
