#include "Classes/Data/StringThreeDES.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace StringThreeDES {

QString toSQLString(const QString& text)
{
    QString out = text;
    out.replace(QLatin1String("'"), QLatin1String("''"));
    // "/" first, so the escapes added below are not doubled again.
    out.replace(QLatin1String("/"), QLatin1String("//"));
    for (const char* mark : {"[", "]", "%", "&", "_"})
        out.replace(QLatin1String(mark), QLatin1String("/") + QLatin1String(mark));
    return out;
}

QStringList getOnlyNum(const QString& text)
{
    static const QRegularExpression notDigitOrComma(QStringLiteral("[^0-9,]"));
    QString digits = text;
    digits.remove(notDigitOrComma);
    return digits.split(QLatin1Char(','));
}

QString sha1(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

}  // namespace StringThreeDES
