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
    // The maker's web site, named at the end of the share text.
    static constexpr const char* kWebSite = "web_site";

    // Position: an NMEA log replayed as the device's position instead of the system's source.
    static constexpr const char* kNmeaLog = "nmea_log";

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

    QString value(const char* key) const;
    // The value as a port number; `fallback` when absent or not a number.
    int port(const char* key, int fallback) const;
    bool has(const char* key) const;

    void set(const char* key, const QString& value);
    bool writeTo(const QString& path) const;

private:
    QHash<QString, QString> _values;
};
