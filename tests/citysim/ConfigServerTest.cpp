/*
 * Drives the simulator's configuration server over HTTP and checks what each handler answers, both
 * when a request is signed correctly and when it is not. The fixture starts a fresh simulator for
 * each test in SetUp and builds GET URLs from the Config base URL, a handler name and a field
 * list. Answers are read through the JSON result object. The two handshake helpers follow the
 * client's order: startFirst returns a user id and a city-list digest, and startRecord takes both
 * back, so startRecord needs a user id that startFirst produced. Every signature is an upper-case
 * MD5 digest of a fixed, handler-specific concatenation of field values and the shared salt.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>

#include "Platform/Crypto/Crypto.h"
#include "SimClient.h"

using namespace citysim;
using SimClient::Fields;
using SimClient::md5;

namespace {

// The salt every expected signature below concatenates: thirteen 'k' characters. Requests built
// here pass only if it equals the salt the started simulator signs with.
const QString kSalt(13, QLatin1Char('k'));

class ConfigServerTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp skips the test body, so sim is non-null in every test that runs.
    void SetUp() override { ASSERT_TRUE(sim = SimClient::startedSim()); }

    QString url(const QString& handler, const Fields& fields) const
    {
        // The fields are encoded by SimClient::query after a literal '?', so handler must be a
        // bare name such as "AreaList.ashx" with no query of its own.
        return sim->baseUrl(SimServer::Config) + handler + QLatin1Char('?') + SimClient::query(fields);
    }
    SimClient::Answer call(const QString& handler, const Fields& fields) const
    {
        return SimClient::get(url(handler, fields));
    }

    // The handshake a fresh installation sends; its answer.
    QJsonObject startFirst(const QString& rr = QStringLiteral("640,1136")) const
    {
        // The sign concatenates Pno, Brand, platform, Model and Mac, then the salt, then Ver, App
        // and Rr, in that fixed order. fullarea is sent but stays out of the digest. rr feeds both
        // the Rr field and the sign, so any screen size passed in still signs correctly.
        const Fields fields{{"App", "tolvo"},
                            {"platform", "ios"},
                            {"Ver", "1.0.0"},
                            {"Brand", "苹果"},
                            {"Model", "iPhone"},
                            {"Mac", "MAC-1"},
                            {"Pno", "中国移动"},
                            {"Rr", rr},
                            {"Sign", md5("中国移动苹果iosiPhoneMAC-1" + kSalt + "1.0.0tolvo" + rr)},
                            {"fullarea", ""}};
        // There is no success check here. A refused handshake yields an empty object, and callers
        // then read a user id of 0.
        return call(QStringLiteral("StartFirst.ashx"), fields).json().value("result").toObject();
    }

    // mid is the user id from startFirst. listMd5 is the city-list digest it returned, or empty to
    // ask for the full list again.
    QJsonObject startRecord(int mid, const QString& listMd5) const
    {
        // The sign order is apiver, md5, ver, pno (empty, so the literal "" adds nothing), app,
        // salt, mid, Area. noticeid, Bgid, logoid, fullarea and find are sent but not hashed.
        const QString sign = md5("1.1" + listMd5 + "1.0.0" + "" + "tolvo" + kSalt + QString::number(mid) + "rongzhou");
        const Fields fields{{"mid", QString::number(mid)},
                            {"app", "tolvo"},
                            {"ver", "1.0.0"},
                            {"apiver", "1.1"},
                            {"pno", ""},
                            {"md5", listMd5},
                            {"Area", "rongzhou"},
                            {"noticeid", "0"},
                            {"Bgid", "0"},
                            {"logoid", "0"},
                            {"Sign", sign},
                            {"fullarea", ""},
                            {"find", ""}};
        const SimClient::Answer a = call(QStringLiteral("StartRecord.ashx"), fields);
        // EXPECT rather than ASSERT: a refusal is recorded, but the helper still returns its (then
        // empty) result object.
        EXPECT_EQ(a.success(), 1);
        return a.json().value("result").toObject();
    }

    // Owned by the fixture: created by SetUp and destroyed with each test.
    std::unique_ptr<CitySim> sim;
};

TEST_F(ConfigServerTest, EveryHandlerChecksItsSignature)
{
    // Each case pairs a handler with its unsigned fields, the spelling of its sign field ("sign"
    // or "Sign" depending on the handler) and the exact text that handler hashes.
    struct Case {
        const char* handler;
        Fields fields;
        const char* signField;
        QString signText;
    };
    const QList<Case> cases{
        // Pinned with md5sum: printf 'ios%s' kkkkkkkkkkkkk | md5sum
        {"AreaList.ashx", {{"platform", "ios"}}, "sign", "ios" + kSalt},
        {"SingleArea.ashx",
         {{"mid", "7"},
          {"app", "tolvo"},
          {"apiver", "1.1"},
          {"Area", "rongzhou"},
          {"md5", "ABC"},
          {"noticeid", "0"},
          {"Bgid", "0"},
          {"logoid", "0"}},
         "Sign",
         "7rongzhoutolvo" + kSalt + "1.1ABC"},
        {"VersionCheck.ashx",
         {{"app", "tolvo"}, {"platform", "ios"}, {"ver", "1.0.0"}},
         "Sign",
         "ios" + kSalt + "1.0.0tolvo"},
        {"Notice.ashx",
         {{"area", "rongzhou"}, {"app", "tolvo"}, {"platform", "ios"}, {"type", "new"}, {"noticeid", "0"}},
         "Sign",
         kSalt + "iostolvorongzhou0new"},
        {"FB_GetAllUnloadList.ashx", {{"mid", "1001"}, {"app", "tolvo"}}, "sign", kSalt + "1001tolvo"},
        {"StartFirst.ashx",
         {{"App", "tolvo"},
          {"platform", "ios"},
          {"Ver", "1.0.0"},
          {"Brand", "苹果"},
          {"Model", "iPhone"},
          {"Mac", "MAC-1"},
          {"Pno", ""},
          {"Rr", "640,960"}},
         "Sign",
         "苹果iosiPhoneMAC-1" + kSalt + "1.0.0tolvo640,960"},
        {"StartRecord.ashx",
         {{"mid", "0"},
          {"app", "tolvo"},
          {"ver", "1.0.0"},
          {"apiver", "1.1"},
          {"pno", "中国联通"},
          {"md5", ""},
          {"Area", "rongzhou"},
          {"noticeid", "0"},
          {"Bgid", "0"},
          {"logoid", "0"}},
         "Sign",
         "1.11.0.0中国联通tolvo" + kSalt + "0rongzhou"},
    };
    // Both digests are pinned against md5sum. A change in how md5 encodes its input or cases its
    // output therefore fails here directly, not only through refusals further down.
    EXPECT_EQ(md5("ios" + kSalt), QStringLiteral("C850BC1F52205E56ED6B4CC4055CDA98"));
    // printf '%s' '中国移动苹果iosiPhoneMAC-1kkkkkkkkkkkkk1.0.0tolvo640,1136' | md5sum
    EXPECT_EQ(md5("中国移动苹果iosiPhoneMAC-1" + kSalt + "1.0.0tolvo640,1136"),
              QStringLiteral("95AADD80FB5DAB8C7B96C88A0E10FE24"));
    for (const Case& c : cases) {
        const QString handler = QString::fromLatin1(c.handler);
        Fields good = c.fields;
        // The sign goes last in the query. With the correct upper-case digest, the handler must
        // answer success 1 and include a result key.
        good.append({QString::fromLatin1(c.signField), md5(c.signText)});
        const SimClient::Answer ok = call(handler, good);
        EXPECT_EQ(ok.success(), 1) << c.handler << " " << ok.body.constData();
        EXPECT_TRUE(ok.json().contains("result")) << c.handler;

        Fields bad = c.fields;
        bad.append({QString::fromLatin1(c.signField), md5(c.signText).toLower()});  // the digits must be upper-case
        const SimClient::Answer refused = call(handler, bad);
        // The lower-cased digest has the same hex value as the accepted one. Its refusal therefore
        // shows that the comparison is case-sensitive, and the handler's last log entry must carry
        // the verdict bad-sign.
        EXPECT_EQ(refused.success(), 0) << c.handler;
        EXPECT_FALSE(refused.json().value("message").toString().isEmpty()) << c.handler;
        EXPECT_EQ(sim->log().entriesFor(handler).last().verdict, QStringLiteral("bad-sign"));

        // A request with no sign field at all is refused as well. No verdict is checked for this
        // case.
        EXPECT_EQ(call(handler, c.fields).success(), 0) << c.handler << " without a sign";
    }
}

TEST_F(ConfigServerTest, FirstAndLaterHandshakes)
{
    // A fresh installation gets two ids: a user id under muser.id and a record id under id. The
    // later handshake uses the user id, and feedback threads use the record id.
    const QJsonObject first = startFirst();
    const int user = first.value("muser").toObject().value("id").toInt();
    EXPECT_GT(user, 0);
    EXPECT_GT(first.value("id").toInt(), 0);
    const QJsonObject list = first.value("area_list").toObject();
    const QString listMd5 = list.value("valid_md5").toString();
    // 32 characters is the length of a hex MD5 digest, which is what startRecord sends back.
    EXPECT_EQ(listMd5.size(), 32);
    QStringList names;
    // The city list nests countries, provinces and cities. Names are gathered only from the
    // innermost city level.
    for (const QJsonValue& country : list.value("country").toArray())
        for (const QJsonValue& province : country["province"].toArray())
            for (const QJsonValue& c : province["city"].toArray())
                names << c["name"].toString();
    EXPECT_TRUE(names.contains(QStringLiteral("嵘洲")));
    EXPECT_GT(names.size(), 10);

    // Sending back the digest just received means the list is unchanged, so the answer carries an
    // empty country array. An empty digest brings the full list again.
    const QJsonObject later = startRecord(user, listMd5);
    EXPECT_TRUE(later.value("area_list").toObject().value("country").toArray().isEmpty());  // list unchanged
    EXPECT_FALSE(startRecord(user, QString()).value("area_list").toObject().value("country").toArray().isEmpty());
    const QJsonObject detail = later.value("area_detail").toObject();
    EXPECT_EQ(detail.value("code").toString(), QStringLiteral("rongzhou"));
    // The static-data digest must equal what the simulated city computes for its own document. The
    // api url must point the app at the City server, not the Config server.
    EXPECT_EQ(detail.value("static_data_md5").toString(), sim->city().staticDocumentMd5());
    EXPECT_EQ(detail.value("api").toObject().value("url").toString(), sim->baseUrl(SimServer::City));
    // printf 'cm9uZ3pob3U6dGVzdA==' | openssl enc -des-ede3 -K 0102…1718 | base64
    EXPECT_EQ(detail.value("api").toObject().value("auth").toString(),
              QStringLiteral("Zco2tRpY231gYWMH9qNiyQZbukavho/f"));
    // The later handshake carries a page of 20 notices, exactly 3 flagged points of interest and
    // at least one category.
    EXPECT_EQ(later.value("notice").toArray().size(), 20);
    EXPECT_EQ(later.value("flag_poi").toArray().size(), 3);
    EXPECT_FALSE(later.value("poi_category").toArray().isEmpty());
    EXPECT_EQ(later.value("feedback").toArray().size(), 1);  // every new rider has one answered thread

    // The start-screen images are there to fetch, and are PNG pictures.
    for (const char* kind : {"bg", "logo"}) {
        // Each image URL is fetched exactly as the answer gives it, so these URLs must resolve on
        // the running simulator and decode as PNG.
        for (const QJsonValue& image : later.value("start_screen").toObject().value(QLatin1String(kind)).toArray()) {
            const SimClient::Answer png = SimClient::get(image["url"].toString());
            EXPECT_EQ(png.status, 200);
            EXPECT_FALSE(QImage::fromData(png.body, "PNG").isNull()) << image["url"].toString().toStdString();
        }
    }
    // So are the home tiles' pictures.
    const QJsonArray tiles = later.value("find").toArray().first()["list"].toArray();
    ASSERT_FALSE(tiles.isEmpty());
    for (const QJsonValue& tile : tiles) {
        const SimClient::Answer png = SimClient::get(tile["img"].toString());
        EXPECT_EQ(png.status, 200) << tile["img"].toString().toStdString();
        EXPECT_FALSE(QImage::fromData(png.body, "PNG").isNull()) << tile["img"].toString().toStdString();
    }
}

// The start-screen backgrounds fit the screen each rider's app reported at its first start, so
// that a splash that fills the screen with them draws them undistorted.
TEST_F(ConfigServerTest, StartScreenBackgroundsHaveTheSizeTheAppReported)
{
    // rr is the screen size the app reports, width first. expected is the size the backgrounds
    // must then decode to; for example, "640,1136" gives QSize(640, 1136).
    struct Case {
        QString rr;
        QSize expected;
    };
    const Case cases[] = {
        {QStringLiteral("640,1136"), QSize(640, 1136)},
        {QStringLiteral("750,1334"), QSize(750, 1334)},
        {QStringLiteral("640,960"), QSize(640, 960)},
    };
    for (const Case& c : cases) {
        // Each case starts a new installation, so each user id carries its own reported size.
        // startRecord then reads that user's start screen.
        const int user = startFirst(c.rr).value("muser").toObject().value("id").toInt();
        const QJsonArray backgrounds = startRecord(user, QString()).value("start_screen").toObject()["bg"].toArray();
        // Exactly two backgrounds are expected per rider, and every one must have that rider's
        // reported size.
        ASSERT_EQ(backgrounds.size(), 2);
        for (const QJsonValue& image : backgrounds) {
            const QImage picture = QImage::fromData(SimClient::get(image["url"].toString()).body, "PNG");
            EXPECT_EQ(picture.size(), c.expected) << c.rr.toStdString();
        }
    }
    // A size no phone has is not drawn.
    for (const char* name : {"bg1_99999x5.png", "bg1_640x0.png", "bg3_640x1136.png", "bg1_640x1136.png.png"})
        EXPECT_EQ(SimClient::get(sim->baseUrl(SimServer::Config) + "image/" + name).status, 404) << name;
}

TEST_F(ConfigServerTest, RefusesWrongFixedValuesAndOtherCities)
{
    // The signature is correct for android (platform plus salt), so the refusal comes from the
    // platform value itself.
    const Fields otherApp{{"platform", "android"}, {"sign", md5("android" + kSalt)}};
    EXPECT_EQ(call(QStringLiteral("AreaList.ashx"), otherApp).success(), 0);
    // Signed the same way as the SingleArea case above (mid, Area, app, salt, apiver), so the
    // refusal must come from the city. The log records the verdict unknown-city, not bad-sign.
    const Fields otherCity{{"mid", "0"},       {"app", "tolvo"}, {"apiver", "1.1"},
                           {"Area", "xiamen"}, {"md5", ""},      {"Sign", md5("0xiamentolvo" + kSalt + "1.1")}};
    const SimClient::Answer a = call(QStringLiteral("SingleArea.ashx"), otherCity);
    EXPECT_EQ(a.success(), 0);
    EXPECT_EQ(sim->log().entriesFor(QStringLiteral("SingleArea.ashx")).last().verdict, QStringLiteral("unknown-city"));
}

TEST_F(ConfigServerTest, FeedbackThreadLifecycle)
{
    const QJsonObject first = startFirst();
    const int user = first.value("muser").toObject().value("id").toInt();
    // The record id from the first handshake, not the user id, is what a type 1 submission opens a
    // thread against.
    const int record = first.value("id").toInt();
    const QString submit = sim->baseUrl(SimServer::Config) + QStringLiteral("FB_Submit.ashx");

    // Pinned with md5sum: printf '%s' '50011kkkkkkkkkkkkk车来得太慢 & 挤' | md5sum
    EXPECT_EQ(md5("50011" + kSalt + "车来得太慢 & 挤"), QStringLiteral("3A834949DB22BC6348AF1716090A59CD"));
    const QString content = QStringLiteral("车来得太慢 & 挤");
    // Type 1 opens a thread. Its sign is id, type, salt, content. The content holds spaces and
    // '&', which must survive the form encoding, because it is read back unchanged further down.
    const auto opened = SimClient::postForm(submit,
                                            {{"type", "1"},
                                             {"id", QString::number(record)},
                                             {"content", content},
                                             {"sign", md5(QString::number(record) + "1" + kSalt + content)}});
    const int fbid = opened.json().value("result").toObject().value("fbid").toInt();
    ASSERT_GT(fbid, 0) << opened.body.constData();
    // The fields are the same, but the sign covers "other" instead of the content sent, so the
    // digests disagree and the request is refused.
    const auto forged = SimClient::postForm(submit,
                                            {{"type", "1"},
                                             {"id", QString::number(record)},
                                             {"content", content},
                                             {"sign", md5(QString::number(record) + "1" + kSalt + "other")}});
    EXPECT_EQ(forged.success(), 0);

    // The thread list signs the salt first, then mid and app.
    const Fields all{
        {"mid", QString::number(user)}, {"app", "tolvo"}, {"sign", md5(kSalt + QString::number(user) + "tolvo")}};
    const QJsonArray threads = call(QStringLiteral("FB_GetAllUnloadList.ashx"), all).json().value("result").toArray();
    // Two threads are expected: the answered one every new rider starts with at index 0, and the
    // one just opened at index 1.
    ASSERT_EQ(threads.size(), 2);
    EXPECT_EQ(threads[1]["content"].toString(), content);
    EXPECT_EQ(threads[1]["fbid"].toInt(), fbid);

    const QString more = QStringLiteral("第二条");
    // Type 2 appends to an existing thread, so id now carries fbid rather than the record id. The
    // answer gives the new append's id and a single unloadlist entry.
    const auto appended = SimClient::postForm(submit,
                                              {{"type", "2"},
                                               {"id", QString::number(fbid)},
                                               {"content", more},
                                               {"sign", md5(QString::number(fbid) + "2" + kSalt + more)}});
    const QJsonObject result = appended.json().value("result").toObject();
    const int appendId = result.value("cur_append_id").toInt();
    EXPECT_GT(appendId, 0);
    EXPECT_EQ(result.value("unloadlist").toArray().size(), 1);

    // Fetches a thread's messages relative to cid. The sign order is id, app, salt, cid, mid. cid
    // 0 returns all three messages, and the append's id returns only the one before it.
    auto older = [&](int cid) {
        const Fields f{
            {"mid", QString::number(user)},
            {"app", "tolvo"},
            {"id", QString::number(fbid)},
            {"cid", QString::number(cid)},
            {"sign", md5(QString::number(fbid) + "tolvo" + kSalt + QString::number(cid) + QString::number(user))}};
        return call(QStringLiteral("FB_GetSingleUnloadList.ashx"), f).json().value("result").toArray();
    };
    EXPECT_EQ(older(0).size(), 3);         // the service's first answer, the rider's message, the answer to it
    EXPECT_EQ(older(appendId).size(), 1);  // only what came before the rider's message
    // The only change is that cid and mid are swapped inside the sign, so the digest is wrong
    // purely by order. The request must be refused and logged as bad-sign.
    const Fields forgedOlder{{"mid", QString::number(user)},
                             {"app", "tolvo"},
                             {"id", QString::number(fbid)},
                             {"cid", "0"},
                             {"sign", md5(QString::number(fbid) + "tolvo" + kSalt + QString::number(user) + "0")}};
    EXPECT_EQ(call(QStringLiteral("FB_GetSingleUnloadList.ashx"), forgedOlder).success(), 0);
    EXPECT_EQ(sim->log().entriesFor(QStringLiteral("FB_GetSingleUnloadList.ashx")).last().verdict,
              QStringLiteral("bad-sign"));
}

TEST_F(ConfigServerTest, NoticesPageAndVersionCheck)
{
    // Notice.ashx signs the salt first, then platform, app, area, noticeid and type.
    auto notices = [&](const QString& type, int newest) {
        const Fields f{{"area", "rongzhou"},
                       {"app", "tolvo"},
                       {"platform", "ios"},
                       {"type", type},
                       {"noticeid", QString::number(newest)},
                       {"Sign", md5(kSalt + "iostolvorongzhou" + QString::number(newest) + type)}};
        return call(QStringLiteral("Notice.ashx"), f).json().value("result").toArray();
    };
    const QJsonArray page = notices(QStringLiteral("new"), 0);
    ASSERT_EQ(page.size(), 20);
    EXPECT_GT(page[0]["id"].toInt(), page[19]["id"].toInt());  // newest first
    const int newest = page[0]["id"].toInt();
    // Asking for notices newer than the newest one returns an empty page.
    EXPECT_TRUE(notices(QStringLiteral("new"), newest).isEmpty());
    // type "next" from the newest id must start below the oldest notice of the first page.
    const QJsonArray next = notices(QStringLiteral("next"), newest);
    ASSERT_FALSE(next.isEmpty());
    EXPECT_LT(next[0]["id"].toInt(), page[19]["id"].toInt());

    // The version check signs platform, salt, ver, app.
    auto check = [&] {
        const Fields f{
            {"app", "tolvo"}, {"platform", "ios"}, {"ver", "1.0.0"}, {"Sign", md5("ios" + kSalt + "1.0.0tolvo")}};
        return call(QStringLiteral("VersionCheck.ashx"), f).json().value("result").toObject();
    };
    // Before any newer version is set, url is empty. Once setLatestVersion names 2.0.0, the same
    // 1.0.0 request gets both a url and a message.
    EXPECT_TRUE(check().value("url").toString().isEmpty());
    sim->setLatestVersion(QStringLiteral("2.0.0"));
    const QJsonObject offer = check();
    EXPECT_FALSE(offer.value("url").toString().isEmpty());
    EXPECT_FALSE(offer.value("msg").toString().isEmpty());
}

}  // namespace
