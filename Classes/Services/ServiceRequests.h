#pragma once

#include <QList>
#include <QString>
#include <utility>

// The service requests to the configuration server: notices and feedback. Each is signed with
// its own order of values and the signing salt; every value goes into the query encoded on its
// own. The salt is an argument so the exact bytes can be pinned; screens pass the configured one.
namespace ServiceRequests {

using Form = QList<std::pair<QString, QString>>;

// GET "Notice.ashx": type "new" or "next", noticeid the largest id shown (0 for none).
QString noticeUrl(const QString& base, const QString& cityCode, const QString& type, int noticeId,
                  const QString& salt);

// The form of a POST to "FB_Submit.ashx": type "1" opens a thread (id the start record), type
// "2" appends to one (id the thread's fbid).
Form feedbackSubmitForm(int type, int id, const QString& content, const QString& salt);
QString feedbackSubmitUrl(const QString& base);

// GET "FB_GetAllUnloadList.ashx": every thread of the rider.
QString feedbackAllUrl(const QString& base, int userId, const QString& salt);

// GET "FB_GetSingleUnloadList.ashx": the replies of thread `fbid` older than `minId`.
QString feedbackSingleUrl(const QString& base, int userId, int fbid, int minId, const QString& salt);

// The unsigned POST of an error report: "System/UserFeedbackAdd.ashx" below the report base.
QString errorReportUrl(const QString& reportBase);
Form errorReportForm(const QString& versionNo, const QString& content);

// The configured salt.
QString salt();

}  // namespace ServiceRequests
