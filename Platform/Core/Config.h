#pragma once

#include <QHash>
#include <QString>

// Read-only settings the app must not carry in its code: server hosts, the request-signing
// salt, credentials and keys. Read once from an INI file ([app] group); never logged, never
// shown. Values are looked up by the key constants below.
class Config {
public:
    // Hosts. The ports and paths of each server are constants of the code; a *_port key exists
    // only so that tests and the demo can put a server on another port.
    static constexpr const char* kConfigHost = "config_host";  // configuration server
    static constexpr const char* kConfigPort = "config_port";
    static constexpr const char* kStaticHost = "static_host";  // static-data endpoint
    static constexpr const char* kStaticPort = "static_port";
    static constexpr const char* kPoiHost = "poi_host";  // place endpoint
    static constexpr const char* kPoiPort = "poi_port";
    static constexpr const char* kReportHost = "report_host";  // error-report endpoint
    static constexpr const char* kReportPort = "report_port";
    static constexpr const char* kMapHost = "map_host";  // map tiles, searches, offline maps
    static constexpr const char* kMapPort = "map_port";
    // The maker's web site, named at the end of every share text. A share must never end on a
    // bare "更多信息尽在:", so a file that names none (or names it empty) gets the app's own.
    static constexpr const char* kWebSite = "web_site";
    static constexpr const char* kDefaultWebSite = "https://rongzhou-bus.example/";
    // The public weather service: two bases ("http://host:port"), current weather and forecast.
    static constexpr const char* kWeatherUrl = "weather_url";
    static constexpr const char* kWeatherMobileUrl = "weather_mobile_url";

    // Position: an NMEA log replayed as the device's position instead of the system's source.
    static constexpr const char* kNmeaLog = "nmea_log";

    // The maker's own addresses and texts: the store page of a new version and the contact
    // lines of the About page.
    static constexpr const char* kStorePage = "store_page";
    static constexpr const char* kContactRegionGroup = "contact_region_group";
    static constexpr const char* kContactServiceGroup = "contact_service_group";
    static constexpr const char* kContactMicroblog = "contact_microblog";  // web address
    static constexpr const char* kContactAccount = "contact_account";
    static constexpr const char* kContactMail = "contact_mail";
    static constexpr const char* kContactCompany1 = "contact_company1";
    static constexpr const char* kContactCompany2 = "contact_company2";
    static constexpr const char* kContactRights = "contact_rights";

    // Secrets.
    static constexpr const char* kSignSalt = "sign_salt";                  // 13 characters
    static constexpr const char* kStaticCredential = "static_credential";  // Basic credential text
    static constexpr const char* kDesKey = "des_key";                      // web-safe Base64, 32 chars
    static constexpr const char* kDesIv = "des_iv";                        // Base64, 12 chars
    static constexpr const char* kEncryptUtilIv = "encrypt_util_iv";       // 11 chars, the CBC twin's IV
    static constexpr const char* kAnalyticsKey = "analytics_key";
    static constexpr const char* kDbPassphrase = "db_passphrase";  // storage engine's passphrase

    // The process-wide configuration, read from AppPaths::configFile() on first use.
    static Config shared();

    // Replaces the process-wide configuration (tests, and the app after it wrote a fresh file).
    static void setShared(const Config& config);

    // Reads an INI file; a missing file gives an empty configuration.
    static Config fromFile(const QString& path);

    Config() = default;

    // The file's value; for a key with a default of the app's own (so far kWebSite), that default
    // when the file names none or leaves it empty.
    QString value(const char* key) const;
    // The value as a port number; `fallback` when absent or not a number.
    int port(const char* key, int fallback) const;
    bool has(const char* key) const;

    void set(const char* key, const QString& value);
    bool writeTo(const QString& path) const;

private:
    QHash<QString, QString> _values;
};
