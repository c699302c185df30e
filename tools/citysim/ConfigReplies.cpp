/*
 * Builds the JSON records that the configuration server's replies carry, from the City and the
 * SimContext. Each function only reads its inputs and keeps no state; the ConfigServer handlers
 * wrap the results in success replies. The area list carries an MD5 of its own compact JSON so a
 * client can tell whether its copy is current. Several records embed the configuration base URL,
 * so their images and pages resolve to that server's own image/ and page/ routes.
 */
#include "tools/citysim/ConfigReplies.h"

#include <QJsonDocument>
#include <QVersionNumber>

#include "Platform/Crypto/Crypto.h"
#include "tools/citysim/City.h"
#include "tools/citysim/FeedbackStore.h"
#include "tools/citysim/SimContext.h"
#include "tools/citysim/StartImages.h"

namespace citysim::ConfigReplies {

// The checksum is always computed over the full country tree, even when withCities is false. A
// client holding the list can therefore compare checksums without receiving the cities again.
QJsonObject areaList(const City& city, bool withCities)
{
    QJsonArray provinces;
    for (const AreaProvince& province : city.provinces) {
        QJsonArray cities;
        for (const AreaCity& c : province.cities) {
            cities.append(QJsonObject{
                {QStringLiteral("code"), c.code},
                {QStringLiteral("name"), c.name},
                {QStringLiteral("data_source"), c.dataSource},
                {QStringLiteral("status"), c.status},
                {QStringLiteral("wap"), QString()},
                {QStringLiteral("hot"), c.hot},
                {QStringLiteral("offer_level"), c.offerLevel},
            });
        }
        provinces.append(QJsonObject{{QStringLiteral("code"), province.code},
                                     {QStringLiteral("name"), province.name},
                                     {QStringLiteral("city"), cities}});
    }
    // One fixed country wraps every province of the city record.
    const QJsonArray countries{QJsonObject{{QStringLiteral("code"), QStringLiteral("cn")},
                                           {QStringLiteral("name"), QStringLiteral("中国")},
                                           {QStringLiteral("province"), provinces}}};
    // Hashes the compact serialisation. Qt writes object keys in sorted order, so the checksum
    // changes only when a value, or the order of provinces or cities, changes.
    const QString md5 = Crypto::md5Hex(QJsonDocument(countries).toJson(QJsonDocument::Compact));
    return QJsonObject{{QStringLiteral("valid_md5"), md5},
                       {QStringLiteral("country"), withCities ? countries : QJsonArray()}};
}

// Builds the full list and keeps only its checksum. StartRecord compares this with the md5 the
// client sends.
QString areaListMd5(const City& city)
{
    return areaList(city, false).value(QStringLiteral("valid_md5")).toString();
}

// The api record gives the real-time server's base URL and the city credential in enciphered form;
// the plain credential is never placed here.
QJsonObject areaDetail(const SimContext& context)
{
    const City& city = context.city;
    const QJsonObject api{
        {QStringLiteral("url"), context.cityBaseUrl()},
        {QStringLiteral("auth"), context.secrets.encipheredCityCredential()},
        {QStringLiteral("access_level"), 1},
    };
    const QJsonArray bus{QJsonObject{
        {QStringLiteral("data_source"), QStringLiteral("嵘洲公交集团")},
        {QStringLiteral("tech_support"), QStringLiteral("嵘洲公交信息中心")},
        {QStringLiteral("tel"), QStringLiteral("0595-96888")},
        {QStringLiteral("weibo"), QStringLiteral("@嵘洲公交")},
        {QStringLiteral("weibo_url"), context.configBaseUrl() + QStringLiteral("page/weibo.html")},
    }};
    // pos is ordered longitude then latitude. The discernible list names the city both by name and
    // by realName.
    return QJsonObject{
        {QStringLiteral("code"), city.code},
        {QStringLiteral("name"), city.name},
        {QStringLiteral("status"), 0},
        {QStringLiteral("offer_level"), 1},
        {QStringLiteral("static_data_md5"), city.staticDocumentMd5()},
        {QStringLiteral("pos"), QJsonArray{city.lon, city.lat}},
        {QStringLiteral("api"), api},
        {QStringLiteral("wap"), QString()},
        {QStringLiteral("bus"), bus},
        {QStringLiteral("taxi"), QJsonArray{QJsonObject{{QStringLiteral("tel"), QStringLiteral("0595-96518")}}}},
        {QStringLiteral("discernible"), QJsonArray{city.name, city.realName}},
    };
}

// Uses the screen size remembered for this user. Backgrounds get a size-specific file name from
// backgroundFileName; logos are named kind plus id, e.g. logo 2 becomes "logo2.png". All of these
// resolve under the configuration server's image/ route.
QJsonObject startScreen(const SimContext& context, int user)
{
    const QSize pixels = context.screenSizeOf(user);
    auto image = [&](const QString& kind, int id, const QString& start, const QString& end) {
        return QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("url"),
             context.configBaseUrl() + QStringLiteral("image/")
                 + (kind == QLatin1String("bg") ? backgroundFileName(id, pixels)
                                                : QStringLiteral("%1%2.png").arg(kind).arg(id))},
            {QStringLiteral("time"), QJsonObject{{QStringLiteral("start"), start}, {QStringLiteral("end"), end}}},
        };
    };
    // Image 1 of each kind is the default (no end date); image 2 is shown for a season.
    const QString from = QStringLiteral("2024-01-01");
    const QString until = QStringLiteral("2099-12-31");
    return QJsonObject{
        {QStringLiteral("copyright"), QStringLiteral("©嵘洲公交集团")},
        {QStringLiteral("bg"),
         QJsonArray{image(QStringLiteral("bg"), 1, from, QString()), image(QStringLiteral("bg"), 2, from, until)}},
        {QStringLiteral("logo"),
         QJsonArray{image(QStringLiteral("logo"), 1, from, QString()), image(QStringLiteral("logo"), 2, from, until)}},
    };
}

// Each tile's active string is an action prefixed "url:" or "tel:". Its picture lives under the
// image/ route, and its colour is a hex string.
QJsonArray find(const SimContext& context)
{
    const QString images = context.configBaseUrl() + QStringLiteral("image/");
    auto tile = [&](const char* type, const QString& active, const char* color, const char* title, const char* img) {
        return QJsonObject{
            {QStringLiteral("type"), QString::fromLatin1(type)},
            {QStringLiteral("active"), active},
            {QStringLiteral("img"), images + QString::fromLatin1(img)},
            {QStringLiteral("color"), QString::fromLatin1(color)},
            {QStringLiteral("title"), QString::fromUtf8(title)},
            {QStringLiteral("down"), QString()},
        };
    };
    const QJsonArray list{
        tile("big", QStringLiteral("url:") + context.configBaseUrl() + QStringLiteral("page/guide.html"), "#42b7ea",
             "乘车指南", "tile_guide@2x.png"),
        tile("small", QStringLiteral("tel:0595-96888"), "#81bd0c", "公交热线", "tile_hotline@2x.png"),
        tile("small", QStringLiteral("tel:0595-96518"), "#f48320", "出租车", "tile_taxi@2x.png"),
        // No colour: the picture is the whole tile.
        tile("small", QStringLiteral("url:") + context.configBaseUrl() + QStringLiteral("page/evening.html"), "", "",
             "tile_poster@2x.png"),
    };
    // The four tiles are wrapped as the single group of a one-element array.
    return QJsonArray{QJsonObject{{QStringLiteral("list"), list}}};
}

// Keeps the caller's order and count. The callers pass a slice of at most one page.
QJsonArray notices(const QList<Notice>& list)
{
    QJsonArray out;
    for (const Notice& n : list) {
        out.append(QJsonObject{
            {QStringLiteral("id"), n.id},
            {QStringLiteral("category"), n.category},
            {QStringLiteral("title"), n.title},
            {QStringLiteral("content"), n.content},
            {QStringLiteral("recordtime"), n.recordTime},
        });
    }
    return out;
}

QJsonArray placeCategories(const City& city)
{
    QJsonArray out;
    for (const PlaceCategory& c : city.placeCategories)
        out.append(QJsonObject{{QStringLiteral("code"), c.code}, {QStringLiteral("name"), c.name}});
    return out;
}

// Each hub carries its station names as a plain string array.
QJsonArray hubPoints(const City& city)
{
    QJsonArray out;
    for (const HubPoint& hub : city.hubs) {
        out.append(QJsonObject{{QStringLiteral("name"), hub.name},
                               {QStringLiteral("type"), hub.type},
                               {QStringLiteral("sta"), QJsonArray::fromStringList(hub.stations)}});
    }
    return out;
}

// Always three empty lists. The server keeps no search history.
QJsonObject searchHistory()
{
    return QJsonObject{{QStringLiteral("lines"), QJsonArray()},
                       {QStringLiteral("stas"), QJsonArray()},
                       {QStringLiteral("switchs"), QJsonArray()}};
}

// Compares version numbers segment by segment, so a client at "1.9" is offered "1.10". An equal or
// newer client gets upgrade 0 with an empty url and message, while version still names the latest.
QJsonObject version(const SimContext& context, const QString& clientVersion)
{
    const QString latest = context.latestVersion();
    const bool older = QVersionNumber::fromString(clientVersion) < QVersionNumber::fromString(latest);
    return QJsonObject{
        {QStringLiteral("url"), older ? context.configBaseUrl() + QStringLiteral("page/download.html") : QString()},
        {QStringLiteral("msg"),
         older ? QStringLiteral("嵘洲公交%1已发布：新增线路收藏同步，修复若干问题。").arg(latest) : QString()},
        {QStringLiteral("version"), latest},
        {QStringLiteral("upgrade"), older ? 1 : 0},
    };
}

// isself is passed through unchanged; recordTime is written under the key "recordtime".
QJsonObject feedbackReply(const FeedbackReply& reply)
{
    return QJsonObject{
        {QStringLiteral("id"), reply.id},
        {QStringLiteral("isself"), reply.isself},
        {QStringLiteral("content"), reply.content},
        {QStringLiteral("recordtime"), reply.recordTime},
    };
}

// Each thread's replies are nested under "unloadlist", in the store's order.
QJsonArray feedbackThreads(const QList<FeedbackThread>& threads)
{
    QJsonArray out;
    for (const FeedbackThread& t : threads) {
        QJsonArray replies;
        for (const FeedbackReply& r : t.replies)
            replies.append(feedbackReply(r));
        out.append(QJsonObject{
            {QStringLiteral("fbid"), t.fbid},
            {QStringLiteral("content"), t.content},
            {QStringLiteral("contact"), t.contact},
            {QStringLiteral("recordtime"), t.recordTime},
            {QStringLiteral("unloadlist"), replies},
        });
    }
    return out;
}

}  // namespace citysim::ConfigReplies
