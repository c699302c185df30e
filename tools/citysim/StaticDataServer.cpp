/*
 * Serves the city's static line and station document on the "static" host. The constructor
 * registers the single GET handler, and document checks the request before returning the city's
 * prebuilt body.
 */
#include "tools/citysim/StaticDataServer.h"

#include "tools/citysim/City.h"
#include "tools/citysim/SimContext.h"

namespace citysim {

StaticDataServer::StaticDataServer(SimContext& context)
    : _context(context), _host(QStringLiteral("static"), context.faults, context.log)
{
    _host.get(QStringLiteral("/IGet/StaticBusData.json"), QStringLiteral("StaticBusData.json"),
              [this](const Call& call) { return document(call); });
}

Reply StaticDataServer::document(const Call& call)
{
    // The credential is checked before the area, so a wrong credential gets the 401 whatever area
    // is asked for.
    if (call.header(QStringLiteral("Authorization")) != QStringLiteral("Basic ") + _context.secrets.staticCredential)
        return Reply::failure(QStringLiteral("未授权"), QStringLiteral("bad-credential"), 401);
    if (call.param(QStringLiteral("area")) != _context.city.code)
        return Reply::failure(QStringLiteral("该城市暂无数据"), QStringLiteral("unknown-city"));
    Reply reply;
    reply.body = _context.city.staticDocument();
    return reply;
}

}  // namespace citysim
