/*
 * Collects the signing parts in call order. The salt is held only as a marker and is filled in
 * when sign() runs, and the joined text is hashed by CommonUtils::md5Digest. Example:
 * add("a").addSalt().add(7) with salt S hashes "aS7".
 */
#include "Classes/App/RequestSigner.h"

#include "Classes/App/CommonUtils.h"
#include "Platform/Core/Config.h"

RequestSigner& RequestSigner::add(const QString& value)
{
    _parts.append({false, value});
    return *this;
}

RequestSigner& RequestSigner::add(qint64 value)
{
    return add(QString::number(value));
}

RequestSigner& RequestSigner::addSalt()
{
    _parts.append({true, QString()});
    return *this;
}

QString RequestSigner::sign() const
{
    return sign(Config::shared().value(Config::kSignSalt));
}

QString RequestSigner::sign(const QString& salt) const
{
    QString text;
    for (const Part& part : _parts)
        text += part.isSalt ? salt : part.text;
    return CommonUtils::md5Digest(text);
}
