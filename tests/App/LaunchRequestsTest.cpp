/*
 * Checks the launch request URL builders against fixed expected strings. Each builder takes the
 * base URL, device or rider values, a city code and a salt, and the test compares the whole URL,
 * Sign digest included, character for character. Any change to the order, spelling or encoding of
 * a parameter therefore breaks the matching case. The last test checks that a city code from the
 * server is percent-encoded, so the characters in it stay data.
 */
#include <gtest/gtest.h>

#include "Classes/App/LaunchRequests.h"

// Digests computed with `printf '%s' <text> | md5sum`, upper-cased.
namespace {

// Every signed builder below takes this salt, so changing it makes every expected Sign digest
// wrong. staticDataUrl takes no salt.
const QString kSalt = QStringLiteral("Qx7!salt-2015");
// The base ends with a slash, and the builders put the endpoint name straight after it, as the
// expected strings show.
const QString kBase = QStringLiteral("http://config.example:20001/tolvo/");
const QString kMac = QStringLiteral("6F1C2B9E-3D4A-4E5F-8A7B-0C1D2E3F4A5B");

// The values are aggregate-initialized, so their order matters. Read against the expected URL they
// are Ver, Model, Mac, Pno and Rr. Only the carrier changes between cases.
LaunchRequests::DeviceValues device(const QString& pno)
{
    return {QStringLiteral("1.0.0"), QStringLiteral("Desktop"), kMac, pno, QStringLiteral("640,1136")};
}

}  // namespace

TEST(LaunchRequests, FirstLaunchUrlWithAndWithoutCarrier)
{
    // Each case pairs a carrier as given with how it appears in the URL and the Sign it must
    // produce.
    struct Case {
        QString pno;
        QString pnoOnWire;
        QString sign;
    };
    // A null carrier gives a bare "&Pno=". A carrier in Chinese characters is sent as
    // percent-encoded UTF-8 bytes. The two Signs differ, so the carrier is part of the signed
    // text.
    const Case cases[] = {
        {QString(), QString(), QStringLiteral("A2F3DE355960BF67E3411918FAA15BF3")},
        {QStringLiteral("中国移动"), QStringLiteral("%E4%B8%AD%E5%9B%BD%E7%A7%BB%E5%8A%A8"),
         QStringLiteral("9FFFD081BD311D2D43189ADDE9F704E6")},
    };
    for (const Case& c : cases) {
        // platform and Brand are fixed whatever the device, and an empty fullarea always follows
        // Sign.
        EXPECT_EQ(LaunchRequests::startFirstUrl(kBase, device(c.pno), kSalt),
                  kBase
                      + QStringLiteral("StartFirst.ashx?App=tolvo&platform=ios&Ver=1.0.0&Brand=%E8%8B%B9%E6%9E%9C"
                                       "&Model=Desktop&Mac=")
                      + kMac + QStringLiteral("&Pno=") + c.pnoOnWire + QStringLiteral("&Rr=640,1136&Sign=") + c.sign
                      + QStringLiteral("&fullarea="))
            << c.pno.toStdString();
    }
}

TEST(LaunchRequests, LaterLaunchUrlWithUserIdAndChecksumUnsetOrSet)
{
    // Default RiderValues send mid=0 and an empty md5. noticeid, Bgid and logoid are sent as 0 in
    // both cases.
    LaunchRequests::RiderValues fresh;
    EXPECT_EQ(
        LaunchRequests::startRecordUrl(kBase, QStringLiteral("1.0.0"), QString(), fresh, QStringLiteral("RZ"), kSalt),
        kBase
            + QStringLiteral("StartRecord.ashx?mid=0&app=tolvo&ver=1.0.0&apiver=1.1&pno=&md5=&Area=RZ"
                             "&noticeid=0&Bgid=0&logoid=0&Sign=764D14AA574405CB80B0474585544C96&fullarea=&find="));

    // userId fills mid and validMd5 fills md5. The carrier is encoded the same way as on a first
    // launch.
    LaunchRequests::RiderValues known;
    known.userId = 4711;
    known.validMd5 = QStringLiteral("9F86D081884C7D65");
    EXPECT_EQ(
        LaunchRequests::startRecordUrl(kBase, QStringLiteral("1.0.0"), QStringLiteral("中国联通"), known,
                                       QStringLiteral("RZ"), kSalt),
        kBase
            + QStringLiteral("StartRecord.ashx?mid=4711&app=tolvo&ver=1.0.0&apiver=1.1"
                             "&pno=%E4%B8%AD%E5%9B%BD%E8%81%94%E9%80%9A&md5=9F86D081884C7D65&Area=RZ"
                             "&noticeid=0&Bgid=0&logoid=0&Sign=0660731BA1EFB5CEFE3C9FAC60CBB9C9&fullarea=&find="));
}

TEST(LaunchRequests, CityRequestAndCityListUrls)
{
    // SingleArea sends the same rider values as StartRecord but no ver or pno, and it puts Area
    // before md5.
    LaunchRequests::RiderValues fresh;
    EXPECT_EQ(LaunchRequests::singleAreaUrl(kBase, fresh, QStringLiteral("RZ"), kSalt),
              kBase
                  + QStringLiteral("SingleArea.ashx?mid=0&app=tolvo&apiver=1.1&Area=RZ&md5=&noticeid=0&Bgid=0"
                                   "&logoid=0&Sign=71F9A2B1E35E6F8AD191E8253CBF3C84&find="));
    LaunchRequests::RiderValues known;
    known.userId = 4711;
    known.validMd5 = QStringLiteral("9F86D081884C7D65");
    EXPECT_EQ(LaunchRequests::singleAreaUrl(kBase, known, QStringLiteral("RZ"), kSalt),
              kBase
                  + QStringLiteral("SingleArea.ashx?mid=4711&app=tolvo&apiver=1.1&Area=RZ&md5=9F86D081884C7D65"
                                   "&noticeid=0&Bgid=0&logoid=0&Sign=2416D2D05A65C54F01B673D732594B8F&find="));

    // The city list request depends only on the base and the salt. Its parameter is a lowercase
    // "sign".
    EXPECT_EQ(LaunchRequests::areaListUrl(kBase, kSalt),
              kBase + QStringLiteral("AreaList.ashx?platform=ios&sign=DF81C2ACB9990CDF9CB7C8B172F1637B&fullarea="));
}

// staticDataUrl takes a host without a trailing slash and adds the path itself. There is no salt
// and no Sign.
TEST(LaunchRequests, ServerValuesCannotChangeTheQuery)
{
    // A city code comes from the server: separators in it are sent as data, not as query syntax.
    EXPECT_EQ(LaunchRequests::staticDataUrl(QStringLiteral("http://h:20003"), QStringLiteral("RZ&full=1 x")),
              QStringLiteral("http://h:20003/IGet/StaticBusData.json?area=RZ%26full%3D1%20x&full="));
    // A plain code passes unchanged, so the encoding affects only separators: & becomes %26, =
    // becomes %3D and a space becomes %20.
    EXPECT_EQ(LaunchRequests::staticDataUrl(QStringLiteral("http://h:20003"), QStringLiteral("RZ")),
              QStringLiteral("http://h:20003/IGet/StaticBusData.json?area=RZ&full="));
}
