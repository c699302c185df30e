/*
 * Registers one form endpoint that accepts any request carrying a content field and answers with
 * an empty success result; a request without that field fails with the verdict "bad-param".
 */
#include "tools/citysim/ReportServer.h"

#include "tools/citysim/SimContext.h"

namespace citysim {

ReportServer::ReportServer(SimContext& context) : _host(QStringLiteral("report"), context.faults, context.log)
{
    _host.post(QStringLiteral("/System/UserFeedbackAdd.ashx"), QStringLiteral("UserFeedbackAdd.ashx"),
               [](const Call& call) {
                   if (!call.has(QStringLiteral("content")))
                       return Reply::failure(QStringLiteral("内容不能为空"), QStringLiteral("bad-param"));
                   return Reply::success(QJsonObject());
               });
}

}  // namespace citysim
