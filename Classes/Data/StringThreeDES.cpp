/*
 * Text helpers for database queries and a keyed Triple-DES cipher whose CBC work is done by
 * CbcCipherText; each call derives its key from the given text and its IV from the settings anew,
 * so nothing is kept between calls.
 */
#include "Classes/Data/StringThreeDES.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "Classes/Data/CbcCipherText.h"
#include "Platform/Core/Config.h"

namespace StringThreeDES {

QString toSQLString(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("'"), QLatin1String("''"));
    // "/" first, so the escapes added below are not doubled again.
    out.replace(QLatin1String("/"), QLatin1String("//"));
    // Example: "50%_a/b" becomes "50%_a//b" after the step above and "50/%/_a//b" after this loop.
    for (const char* mark : {"[", "]", "%", "&", "_"})
        out.replace(QLatin1String(mark), QLatin1String("/") + QLatin1String(mark));
    return out;
}

QStringList getOnlyNum(const QString& text)
{
    static const QRegularExpression notDigitOrComma(QStringLiteral("[^0-9,]"));
    QString digits = text;
    digits.remove(notDigitOrComma);
    // Example: "1,23路" keeps "1,23" and gives ["1", "23"]; a leading or doubled comma gives empty
    // items.
    return digits.split(QLatin1Char(','));
}

QString sha1(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

namespace {

QByteArray keyFromDigest(const QString& key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    // SHA-1 gives 20 bytes, so this yields the 24 a Triple-DES key needs: bytes 0 to 15, then 0 to
    // 7 again.
    return digest.left(16) + digest.left(8);
}

QByteArray settingsIv()
{
    return Config::shared().value(Config::kDesIv).left(8).toUtf8();
}

}  // namespace

QString encrypt(const QString& text, const QString& key)
{
    return CbcCipherText::encipher(text, keyFromDigest(key), settingsIv());
}

QString decrypt(const QString& base64, const QString& key)
{
    return CbcCipherText::decipher(base64, keyFromDigest(key), settingsIv());
}

}  // namespace StringThreeDES
