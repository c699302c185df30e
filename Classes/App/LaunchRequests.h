#pragma once

#include <QString>

// The signed GETs of the launch and of the city choice, as plain functions of their values, so
// that the exact bytes on the wire can be pinned by tests. Values are signed as they are
// (RequestSigner, each request in its own order) and percent-encoded one by one in the query.
namespace LaunchRequests {

constexpr const char* kAppId = "tolvo";
constexpr const char* kPlatform = "ios";
constexpr const char* kBrand = "苹果";
constexpr const char* kApiVersion = "1.1";

// What the phone tells the server about itself on a first launch.
struct DeviceValues {
    QString ver;    // the app's short version
    QString model;  // the kind of device
    QString mac;    // the install id, the same at every launch of one installation
    QString pno;    // carrier name, empty without a SIM
    QString rr;     // "640,1136"
};

// The rider's start-up state kept in the user defaults.
struct RiderValues {
    int userId = 0;    // "UserId"; 0 before the first launch was answered
    QString validMd5;  // "valid_md5"; empty before a city list checksum was stored
    int noticeId = 0;  // "NewestNoticeId", "bgId", "logoId": nothing writes them, so 0
    int bgId = 0;
    int logoId = 0;

    // The values as the user defaults hold them now.
    static RiderValues stored();
};

// A value made safe for a query: UTF-8, percent-encoded on its own. Letters, digits and "-._~"
// stay as they are, so plain values go out unchanged.
QString queryValue(const QString& value);
// A pair such as "640,1136": each side encoded, the comma between them kept.
QString pairValue(const QString& pair);

// "StartFirst.ashx": the first launch.
QString startFirstUrl(const QString& base, const DeviceValues& device, const QString& salt);

// "StartRecord.ashx": every later launch, for the current city.
QString startRecordUrl(const QString& base, const QString& ver, const QString& pno, const RiderValues& rider,
                       const QString& cityCode, const QString& salt);

// "SingleArea.ashx": one city's record, when a city is chosen.
QString singleAreaUrl(const QString& base, const RiderValues& rider, const QString& cityCode, const QString& salt);

// "AreaList.ashx": the whole city list.
QString areaListUrl(const QString& base, const QString& salt);

// "/IGet/StaticBusData.json": a city's lines and stations, from the static-data endpoint.
QString staticDataUrl(const QString& staticBase, const QString& cityCode);

}  // namespace LaunchRequests
