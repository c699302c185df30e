/*
 * Serves the configuration endpoints under /tolvo/ through a ServerHost named "config". Each route
 * is bound to a member handler. Most handlers first check fixed-value parameters, then verify a
 * SignRule over an ordered field list with the shared salt, then answer from the city, the
 * feedback store and ConfigReplies. StartFirst creates a user and remembers its reported screen.
 * Later calls name that user by mid, to get matching start images and that user's feedback
 * threads. Image and page prefixes serve start images by file name and a minimal HTML page naming
 * the requested file.
 */
#include "tools/citysim/ConfigServer.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "tools/citysim/City.h"
#include "tools/citysim/ConfigReplies.h"
#include "tools/citysim/FeedbackStore.h"
#include "tools/citysim/SignRule.h"
#include "tools/citysim/SimContext.h"
#include "tools/citysim/StartImages.h"

namespace citysim {
namespace {

// Placed in a rule's field list, it marks where the salt passed to accepts enters the signed
// sequence. Its position differs from endpoint to endpoint.
const QString S = SignRule::kSalt;
const QString kAppId = QStringLiteral("tolvo");
const QString kPlatform = QStringLiteral("ios");
const QString kApiVersion = QStringLiteral("1.1");
// Page size for notices: the tail sent by StartRecord and SingleArea, and each page of Notice.
constexpr int kNoticePage = 20;

// The fixed values a request must carry, by field name.
std::optional<Reply> refuseWrongConstants(const Call& call,
                                          std::initializer_list<std::pair<const char*, QString>> fixed)
{
    // Checks in list order and reports only the first mismatch. Example: App set to anything but
    // "tolvo" fails as bad-param naming App. Returns nullopt when every value matches.
    for (const auto& [field, value] : fixed) {
        if (call.param(QString::fromLatin1(field)) != value)
            return Reply::failure(QStringLiteral("参数错误：%1").arg(QLatin1String(field)),
                                  QStringLiteral("bad-param"));
    }
    return std::nullopt;
}

Reply badSign()
{
    return Reply::failure(QStringLiteral("签名错误"), QStringLiteral("bad-sign"));
}

}  // namespace

// The bind helper turns a member-function pointer into a callable that captures this, so each
// handler runs on this server object. Every path is registered together with a short name.
ConfigServer::ConfigServer(SimContext& context)
    : _context(context), _host(QStringLiteral("config"), context.faults, context.log)
{
    auto bind = [this](Reply (ConfigServer::*method)(const Call&)) {
        return [this, method](const Call& call) { return (this->*method)(call); };
    };
    const QString base = QStringLiteral("/tolvo/");
    // Only FB_Submit is registered as POST. The two getPrefix routes answer any name below image/
    // and page/.
    _host.get(base + QStringLiteral("StartFirst.ashx"), QStringLiteral("StartFirst.ashx"),
              bind(&ConfigServer::startFirst));
    _host.get(base + QStringLiteral("StartRecord.ashx"), QStringLiteral("StartRecord.ashx"),
              bind(&ConfigServer::startRecord));
    _host.get(base + QStringLiteral("AreaList.ashx"), QStringLiteral("AreaList.ashx"), bind(&ConfigServer::areaList));
    _host.get(base + QStringLiteral("SingleArea.ashx"), QStringLiteral("SingleArea.ashx"),
              bind(&ConfigServer::singleArea));
    _host.get(base + QStringLiteral("VersionCheck.ashx"), QStringLiteral("VersionCheck.ashx"),
              bind(&ConfigServer::versionCheck));
    _host.get(base + QStringLiteral("Notice.ashx"), QStringLiteral("Notice.ashx"), bind(&ConfigServer::notice));
    _host.post(base + QStringLiteral("FB_Submit.ashx"), QStringLiteral("FB_Submit.ashx"),
               bind(&ConfigServer::feedbackSubmit));
    _host.get(base + QStringLiteral("FB_GetAllUnloadList.ashx"), QStringLiteral("FB_GetAllUnloadList.ashx"),
              bind(&ConfigServer::feedbackAll));
    _host.get(base + QStringLiteral("FB_GetSingleUnloadList.ashx"), QStringLiteral("FB_GetSingleUnloadList.ashx"),
              bind(&ConfigServer::feedbackSingle));
    _host.getPrefix(base + QStringLiteral("image/"), QStringLiteral("image"), bind(&ConfigServer::image));
    _host.getPrefix(base + QStringLiteral("page/"), QStringLiteral("page"), bind(&ConfigServer::page));
}

// Fixed values are checked before the signature, so a wrong App is refused as bad-param even when
// correctly signed. Each accepted call creates a new user.
Reply ConfigServer::startFirst(const Call& call)
{
    if (auto refused = refuseWrongConstants(call, {{"App", kAppId}, {"platform", kPlatform}}))
        return *refused;
    const SignRule rule{{"Pno", "Brand", "platform", "Model", "Mac", S, "Ver", "App", "Rr"}, "Sign"};
    if (!rule.accepts(call, _context.secrets.signSalt))
        return badSign();
    const int user = _context.feedback.newUser();
    // The screen size is remembered only when Rr parses to a valid size. Otherwise nothing is
    // stored for this user.
    if (const QSize pixels = screenPixelsFromText(call.param(QStringLiteral("Rr"))); pixels.isValid())
        _context.rememberScreenSize(user, pixels);
    return Reply::success(QJsonObject{
        {QStringLiteral("id"), _context.feedback.newStartRecord(user)},
        {QStringLiteral("ver"), ConfigReplies::version(_context, call.param(QStringLiteral("Ver")))},
        {QStringLiteral("area_list"), ConfigReplies::areaList(_context.city, true)},
        {QStringLiteral("muser"),
         QJsonObject{{QStringLiteral("id"), user}, {QStringLiteral("type"), QStringLiteral("normal")}}},
    });
}

// mid is read with QString::toInt, which gives 0 for a missing or non-numeric value. It is then
// used as the user for the start record, start images and feedback threads.
Reply ConfigServer::startRecord(const Call& call)
{
    if (auto refused = refuseWrongConstants(call, {{"app", kAppId}, {"apiver", kApiVersion}}))
        return *refused;
    const SignRule rule{{"apiver", "md5", "ver", "pno", "app", S, "mid", "Area"}, "Sign"};
    if (!rule.accepts(call, _context.secrets.signSalt))
        return badSign();
    const City& city = _context.city;
    if (call.param(QStringLiteral("Area")) != city.code)
        return Reply::failure(QStringLiteral("该城市暂未开通"), QStringLiteral("unknown-city"));
    const int user = call.param(QStringLiteral("mid")).toInt();
    // A client that already holds the current city list gets its checksum and no cities.
    const bool listCurrent = call.param(QStringLiteral("md5")) == ConfigReplies::areaListMd5(city);
    // The notice slice is the last kNoticePage entries. With 30 notices, mid(10) yields the final
    // 20; with 5, max clamps the start to 0 and all 5 are sent.
    return Reply::success(QJsonObject{
        {QStringLiteral("id"), _context.feedback.newStartRecord(user)},
        {QStringLiteral("ver"), ConfigReplies::version(_context, call.param(QStringLiteral("ver")))},
        {QStringLiteral("area_list"), ConfigReplies::areaList(city, !listCurrent)},
        {QStringLiteral("area_detail"), ConfigReplies::areaDetail(_context)},
        {QStringLiteral("search_his"), ConfigReplies::searchHistory()},
        {QStringLiteral("start_screen"), ConfigReplies::startScreen(_context, user)},
        {QStringLiteral("feedback"), ConfigReplies::feedbackThreads(_context.feedback.threadsOf(user))},
        {QStringLiteral("notice"),
         ConfigReplies::notices(city.notices.mid(std::max<qsizetype>(0, city.notices.size() - kNoticePage)))},
        {QStringLiteral("find"), ConfigReplies::find(_context)},
        {QStringLiteral("poi_category"), ConfigReplies::placeCategories(city)},
        {QStringLiteral("flag_poi"), ConfigReplies::hubPoints(city)},
    });
}

// Checks only platform, and signs with the lowercase "sign" field.
Reply ConfigServer::areaList(const Call& call)
{
    if (auto refused = refuseWrongConstants(call, {{"platform", kPlatform}}))
        return *refused;
    const SignRule rule{{"platform", S}, "sign"};
    if (!rule.accepts(call, _context.secrets.signSalt))
        return badSign();
    return Reply::success(ConfigReplies::areaList(_context.city, true));
}

// Returns the same city records as StartRecord, minus version, area list and feedback, and creates
// no start record.
Reply ConfigServer::singleArea(const Call& call)
{
    if (auto refused = refuseWrongConstants(call, {{"app", kAppId}, {"apiver", kApiVersion}}))
        return *refused;
    const SignRule rule{{"mid", "Area", "app", S, "apiver", "md5"}, "Sign"};
    if (!rule.accepts(call, _context.secrets.signSalt))
        return badSign();
    const City& city = _context.city;
    if (call.param(QStringLiteral("Area")) != city.code)
        return Reply::failure(QStringLiteral("该城市暂未开通"), QStringLiteral("unknown-city"));
    return Reply::success(QJsonObject{
        {QStringLiteral("area_detail"), ConfigReplies::areaDetail(_context)},
        {QStringLiteral("search_his"), ConfigReplies::searchHistory()},
        {QStringLiteral("start_screen"),
         ConfigReplies::startScreen(_context, call.param(QStringLiteral("mid")).toInt())},
        {QStringLiteral("notice"),
         ConfigReplies::notices(city.notices.mid(std::max<qsizetype>(0, city.notices.size() - kNoticePage)))},
        {QStringLiteral("poi_category"), ConfigReplies::placeCategories(city)},
        {QStringLiteral("flag_poi"), ConfigReplies::hubPoints(city)},
        {QStringLiteral("find"), ConfigReplies::find(_context)},
    });
}

Reply ConfigServer::versionCheck(const Call& call)
{
    if (auto refused = refuseWrongConstants(call, {{"app", kAppId}, {"platform", kPlatform}}))
        return *refused;
    const SignRule rule{{"platform", S, "ver", "app"}, "Sign"};
    if (!rule.accepts(call, _context.secrets.signSalt))
        return badSign();
    return Reply::success(ConfigReplies::version(_context, call.param(QStringLiteral("ver"))));
}

// An area other than the city's code is not an error: it gets a success reply with an empty page.
Reply ConfigServer::notice(const Call& call)
{
    if (auto refused = refuseWrongConstants(call, {{"app", kAppId}, {"platform", kPlatform}}))
        return *refused;
    const SignRule rule{{S, "platform", "app", "area", "noticeid", "type"}, "Sign"};
    if (!rule.accepts(call, _context.secrets.signSalt))
        return badSign();
    const QString type = call.param(QStringLiteral("type"));
    if (type != QLatin1String("new") && type != QLatin1String("next"))
        return Reply::failure(QStringLiteral("参数错误：type"), QStringLiteral("bad-param"));
    const int newest = call.param(QStringLiteral("noticeid")).toInt();
    QList<Notice> page;
    if (call.param(QStringLiteral("area")) == _context.city.code) {
        // "new": the newest page above what the client has. "next": the client names only its
        // newest notice, so the page after the first one below it.
        const int ceiling = type == QLatin1String("new") ? INT_MAX : newest - kNoticePage + 1;
        // For "new", the page holds notices with an id above the client's newest. For "next", with
        // noticeid 50 the ceiling is 50-20+1 = 31, so only ids up to 30 qualify, below the 20 the
        // client's first page covered.
        const int floor = type == QLatin1String("new") ? newest : INT_MIN;
        const QList<Notice>& all = _context.city.notices;
        // Walks from the end of the list and stops once a page is full, so at most kNoticePage
        // notices are sent.
        for (auto it = all.crbegin(); it != all.crend() && page.size() < kNoticePage; ++it) {
            if (it->id > floor && it->id < ceiling)
                page.append(*it);
        }
    }
    return Reply::success(ConfigReplies::notices(page));
}

// No fixed-value check here; only the signature is verified. Blank or whitespace-only content is
// refused before any thread changes.
Reply ConfigServer::feedbackSubmit(const Call& call)
{
    const SignRule rule{{"id", "type", S, "content"}, "sign"};
    if (!rule.accepts(call, _context.secrets.signSalt))
        return badSign();
    const QString content = call.param(QStringLiteral("content"));
    if (content.trimmed().isEmpty())
        return Reply::failure(QStringLiteral("内容不能为空"), QStringLiteral("bad-param"));
    const int id = call.param(QStringLiteral("id")).toInt();
    const QString type = call.param(QStringLiteral("type"));
    if (type == QLatin1String("1")) {
        // For type 1, id is a start-record id; the store maps it to its user, who owns the new
        // thread.
        const int fbid = _context.feedback.openThread(_context.feedback.userOfRecord(id), content);
        return Reply::success(QJsonObject{{QStringLiteral("fbid"), fbid}});
    }
    if (type == QLatin1String("2")) {
        // For type 2, id is a thread id. On success the result pairs the current append id with
        // the replies to return; an unknown thread gives nullopt.
        const auto appended = _context.feedback.appendReply(id, content);
        if (!appended)
            return Reply::failure(QStringLiteral("反馈不存在"), QStringLiteral("unknown-thread"));
        QJsonArray news;
        for (const FeedbackReply& r : appended->second)
            news.append(ConfigReplies::feedbackReply(r));
        return Reply::success(
            QJsonObject{{QStringLiteral("cur_append_id"), appended->first}, {QStringLiteral("unloadlist"), news}});
    }
    return Reply::failure(QStringLiteral("参数错误：type"), QStringLiteral("bad-param"));
}

Reply ConfigServer::feedbackAll(const Call& call)
{
    if (auto refused = refuseWrongConstants(call, {{"app", kAppId}}))
        return *refused;
    const SignRule rule{{S, "mid", "app"}, "sign"};
    if (!rule.accepts(call, _context.secrets.signSalt))
        return badSign();
    return Reply::success(
        ConfigReplies::feedbackThreads(_context.feedback.threadsOf(call.param(QStringLiteral("mid")).toInt())));
}

// Returns the thread's replies before cid, in the store's order, or unknown-thread when the store
// knows no such thread.
Reply ConfigServer::feedbackSingle(const Call& call)
{
    if (auto refused = refuseWrongConstants(call, {{"app", kAppId}}))
        return *refused;
    const SignRule rule{{"id", "app", S, "cid", "mid"}, "sign"};
    if (!rule.accepts(call, _context.secrets.signSalt))
        return badSign();
    const auto replies = _context.feedback.repliesBefore(call.param(QStringLiteral("id")).toInt(),
                                                         call.param(QStringLiteral("cid")).toInt());
    if (!replies)
        return Reply::failure(QStringLiteral("反馈不存在"), QStringLiteral("unknown-thread"));
    QJsonArray out;
    for (const FeedbackReply& r : *replies)
        out.append(ConfigReplies::feedbackReply(r));
    return Reply::success(out);
}

Reply ConfigServer::image(const Call& call)
{
    // Takes the last path segment, e.g. "/tolvo/image/logo2.png" gives "logo2.png". An empty
    // result from the image lookup becomes a 404.
    const QByteArray png = startImagePng(call.path.section(QLatin1Char('/'), -1));
    if (png.isEmpty())
        return Reply::failure(QStringLiteral("not found"), QStringLiteral("unknown-path"), 404);
    return Reply::bytes(png, "image/png");
}

Reply ConfigServer::page(const Call& call)
{
    // Any name yields a page. The name is HTML-escaped, so characters such as "<" show as text
    // rather than markup.
    const QString name = call.path.section(QLatin1Char('/'), -1);
    const QString body
        = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>嵘洲公交</title></head>"
                         "<body><h1>嵘洲公交</h1><p>%1</p></body></html>")
              .arg(name.toHtmlEscaped());
    return Reply::bytes(body.toUtf8(), "text/html; charset=utf-8");
}

}  // namespace citysim
