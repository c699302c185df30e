/*
 * Checks a request's sign: expected() joins the listed fields' parameter values, putting the salt
 * where kSalt stands, and takes their MD5 in hex.
 */
#include "tools/citysim/SignRule.h"

#include "Platform/Crypto/Crypto.h"
#include "tools/citysim/Reply.h"

namespace citysim {

QString SignRule::expected(const Call& call, const QString& salt) const
{
    QString text;
    for (const QString& field : fields)
        text += field == kSalt ? salt : call.param(field);
    return Crypto::md5Hex(text.toUtf8());
}

bool SignRule::accepts(const Call& call, const QString& salt) const
{
    // A missing sign field fails even when the expected value would be empty.
    return call.has(signField) && call.param(signField) == expected(call, salt);
}

}  // namespace citysim
