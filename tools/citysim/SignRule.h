#pragma once

#include <QString>
#include <QStringList>

namespace citysim {

struct Call;

// How one request is signed: the listed fields' values concatenated in order, with the
// signing salt where kSalt stands, as the MD5 in 32 upper-case hex digits, sent in `signField`.
struct SignRule {
    QStringList fields;
    QString signField;

    static inline const QString kSalt = QStringLiteral("\x01salt");

    QString expected(const Call& call, const QString& salt) const;
    // The sign is present and equals the expected one exactly (upper-case hex included).
    bool accepts(const Call& call, const QString& salt) const;
};

}  // namespace citysim
