/*
 * Draws, loads, stores and checks the simulator's shared secrets. completed() fills only the empty
 * fields with fresh random values, so values read by fromConfig survive and generate() is
 * completion of an empty set; writeTo stores them back under the same keys.
 * encipheredCityCredential derives the form the city record carries.
 */
#include "tools/citysim/SimSecrets.h"

#include <QRandomGenerator>

#include "Platform/Core/Config.h"
#include "Platform/Crypto/Crypto.h"

namespace citysim {
namespace {

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, '\0');
    // bounded(256) yields 0 to 255, so every byte value can occur.
    for (char& b : bytes)
        b = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

QString randomToken(int length)
{
    // The alphabet leaves out I, O, l, 0 and 1; the sizeof - 1 below keeps the terminating NUL out
    // of the draw.
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString out;
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(int(sizeof(kAlphabet) - 1))]));
    return out;
}

}  // namespace

SimSecrets SimSecrets::generate()
{
    return SimSecrets().completed();
}

SimSecrets SimSecrets::completed() const
{
    SimSecrets s = *this;
    if (s.signSalt.isEmpty())
        s.signSalt = randomToken(13);
    // 15 bytes give 20 Base64 characters with no padding, as do 24 bytes giving 32 and 9 bytes
    // giving 12 below.
    if (s.staticCredential.isEmpty())
        s.staticCredential = QString::fromLatin1(Crypto::base64Encode(randomBytes(15)));
    if (s.desKey.isEmpty())
        s.desKey = QString::fromLatin1(Crypto::base64Encode(randomBytes(24), Crypto::Base64Alphabet::WebSafe));
    if (s.desIv.isEmpty())
        s.desIv = QString::fromLatin1(Crypto::base64Encode(randomBytes(9)));
    if (s.cityCredential.isEmpty())
        s.cityCredential = QString::fromLatin1(Crypto::base64Encode("rongzhou:" + randomToken(12).toLatin1()));
    if (s.analyticsKey.isEmpty())
        s.analyticsKey = randomToken(24);
    return s;
}

bool SimSecrets::isComplete() const
{
    // analyticsKey is not required here.
    return !signSalt.isEmpty() && !staticCredential.isEmpty() && !desKey.isEmpty() && !desIv.isEmpty()
        && !cityCredential.isEmpty();
}

SimSecrets SimSecrets::fromConfig(const Config& config)
{
    SimSecrets s;
    s.signSalt = config.value(Config::kSignSalt);
    s.staticCredential = config.value(Config::kStaticCredential);
    s.desKey = config.value(Config::kDesKey);
    s.desIv = config.value(Config::kDesIv);
    s.analyticsKey = config.value(Config::kAnalyticsKey);
    s.cityCredential = config.value(kSimCityCredentialKey);
    return s;
}

void SimSecrets::writeTo(Config& config) const
{
    config.set(Config::kSignSalt, signSalt);
    config.set(Config::kStaticCredential, staticCredential);
    config.set(Config::kDesKey, desKey);
    config.set(Config::kDesIv, desIv);
    config.set(Config::kAnalyticsKey, analyticsKey);
    config.set(kSimCityCredentialKey, cityCredential);
}

QString SimSecrets::encipheredCityCredential() const
{
    const auto key = Crypto::base64Decode(desKey.toLatin1(), Crypto::Base64Alphabet::WebSafe);
    // The key must decode and give at least 24 bytes; only its first 24 are used, and any failure
    // yields an empty string.
    if (!key || key->size() < 24)
        return {};
    const auto cipher = Crypto::tripleDesEcb(cityCredential.toUtf8(), key->left(24), Crypto::CipherOp::Encrypt);
    return cipher ? QString::fromLatin1(Crypto::base64Encode(*cipher)) : QString();
}

}  // namespace citysim
