#pragma once

#include <QList>
#include <QString>

// The "Sign" of a configuration-server request: the request's chosen values concatenated in
// its own order with no separator, the signing salt at its own place among them, as
// CommonUtils::md5Digest. The salt comes from the settings and never leaves this class.
class RequestSigner {
public:
    RequestSigner& add(const QString& value);
    RequestSigner& add(qint64 value);  // in decimal
    RequestSigner& addSalt();

    // With the salt of the app's settings.
    QString sign() const;
    QString sign(const QString& salt) const;

private:
    struct Part {
        bool isSalt = false;
        QString text;
    };
    QList<Part> _parts;
};
