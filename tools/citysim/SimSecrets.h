#pragma once

#include <QString>

class Config;

namespace citysim {

// The demo secrets the simulator and the app share, and the city server's own credential.
// None of them is written into the code: they are drawn at random or read from a
// configuration file of the app's format.
struct SimSecrets {
    QString signSalt;          // 13 printable characters
    QString staticCredential;  // 20 Base64 characters, sent as "Basic <it>"
    QString desKey;            // 32 web-safe Base64 characters: a 24-byte Triple-DES key
    QString desIv;             // 12 Base64 characters; ECB leaves it unused
    QString cityCredential;    // what "Basic <it>" carries to the city server, in the clear
    QString analyticsKey;

    static SimSecrets generate();
    // The values present in `config`; missing ones stay empty.
    static SimSecrets fromConfig(const Config& config);
    // Every empty value drawn at random.
    SimSecrets completed() const;
    bool isComplete() const;
    void writeTo(Config& config) const;

    // The city credential enciphered for the city record: Base64 of Triple-DES ECB with PKCS7
    // padding under the key. Empty when the key is unusable.
    QString encipheredCityCredential() const;
};

// The configuration key under which the simulator keeps the city credential; the app never
// reads it (it receives the credential enciphered in the city record).
inline constexpr const char* kSimCityCredentialKey = "citysim_city_credential";

}  // namespace citysim
