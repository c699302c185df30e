/*
 * Answers single-place lookups. The constructor routes GET "/poi/SinglePOI.ashx" to singlePoi.
 * singlePoi checks the signature, finds the place whose id and category both match, and returns it
 * as JSON, adding a changing dock count for bike stations.
 */
#include "tools/citysim/PoiServer.h"

#include <QJsonArray>

#include "tools/citysim/City.h"
#include "tools/citysim/SignRule.h"
#include "tools/citysim/SimClock.h"
#include "tools/citysim/SimContext.h"

namespace citysim {

PoiServer::PoiServer(SimContext& context) : _context(context), _host(QStringLiteral("poi"), context.faults, context.log)
{
    _host.get(QStringLiteral("/poi/SinglePOI.ashx"), QStringLiteral("SinglePOI.ashx"),
              [this](const Call& call) { return singlePoi(call); });
}

Reply PoiServer::singlePoi(const Call& call)
{
    // The rule lists id, the salt and category, and names "sign" as the parameter that carries the
    // signature; failing it ends the call before any lookup.
    const SignRule rule{{QStringLiteral("id"), SignRule::kSalt, QStringLiteral("category")}, QStringLiteral("sign")};
    if (!rule.accepts(call, _context.secrets.signSalt))
        return Reply::failure(QStringLiteral("签名错误"), QStringLiteral("bad-sign"));
    // A missing or non-numeric id reads as 0, and it must still match together with the category.
    const int id = call.param(QStringLiteral("id")).toInt();
    const QString category = call.param(QStringLiteral("category"));
    for (const Place& p : _context.city.places) {
        if (p.id != id || p.category != category)
            continue;
        QJsonObject result{
            {QStringLiteral("category"), p.category},
            {QStringLiteral("id"), p.id},
            {QStringLiteral("name"), p.name},
            {QStringLiteral("pos"), QJsonArray{p.lon, p.lat}},
            {QStringLiteral("distance"), 0},
            {QStringLiteral("area"), p.area},
            {QStringLiteral("souceid"), p.sourceId},
            {QStringLiteral("addr"), p.addr},
            {QStringLiteral("tel"), QJsonArray::fromStringList(p.tel)},
            {QStringLiteral("summary"), p.summary},
        };
        // Only places with docks get the dynamic block. The count steps once per 600 units of the
        // clock, is offset by 7 × id, and wraps within 0..bikeDocks. Example: 10 docks, now/600 =
        // 100 and id 4 give (100 + 28) % 11 = 7.
        if (p.bikeDocks > 0) {
            // The docks fill and empty through the day.
            const int inSeat = int((_context.clock.now() / 600 + p.id * 7) % (p.bikeDocks + 1));
            result.insert(QStringLiteral("dynamic"),
                          QJsonObject{{QStringLiteral("bicycle"),
                                       QJsonObject{{QStringLiteral("all_seat"), p.bikeDocks},
                                                   {QStringLiteral("in_seat"), inSeat}}},
                                      {QStringLiteral("web"),
                                       QJsonObject{{QStringLiteral("title"), QStringLiteral("公共自行车租还指南")},
                                                   {QStringLiteral("url"),
                                                    _context.configBaseUrl() + QStringLiteral("page/bike.html")}}}});
        }
        return Reply::success(result);
    }
    return Reply::failure(QStringLiteral("地点不存在"), QStringLiteral("unknown-place"));
}

}  // namespace citysim
