/*
 * Keeps the granted log-in as one compact JSON object under the root key, in a file of its own.
 * store() builds the object and swaps a finished owner-only copy into place. read() rebuilds
 * AuthData from it, and remove() deletes it. The expiry is written as ISO text in UTC and read
 * back in the same format.
 */
#include "Classes/App/MicroblogAuthStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Core/AppPaths.h"

namespace MicroblogAuthStore {

namespace {
const QString kRootKey = QStringLiteral("SinaWeiboAuthData");
const QString kAccessTokenKey = QStringLiteral("AccessTokenKey");
const QString kExpirationDateKey = QStringLiteral("ExpirationDateKey");
const QString kUserIDKey = QStringLiteral("UserIDKey");
const QString kRefreshTokenKey = QStringLiteral("refresh_token");

// Loops because write may accept fewer bytes than asked. Any error ends the loop with false, and
// the caller then discards the partial file.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0)
            return false;
        done += n;
    }
    return true;
}
}  // namespace

QString filePath()
{
    return AppPaths::libraryFile(kRootKey);
}

bool store(const AuthData& data)
{
    const QJsonObject auth{{kAccessTokenKey, data.accessToken},
                           {kExpirationDateKey, data.expirationDate.toUTC().toString(Qt::ISODate)},
                           {kUserIDKey, data.userID},
                           {kRefreshTokenKey, data.refreshToken}};
    const QByteArray bytes = QJsonDocument(QJsonObject{{kRootKey, auth}}).toJson(QJsonDocument::Compact);
    // Made owner-only from its first byte, then put in place whole: no moment in which another
    // account could read the tokens, and no half-written file after a kill.
    const QByteArray path = QFile::encodeName(filePath());
    const QByteArray temporary = path + ".new";
    ::unlink(temporary.constData());
    // After the unlink, O_EXCL means the file is this call's own new one, created with mode 0600.
    // An entry that could not be removed makes open fail, and store returns false.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Each step runs only if the one before it succeeded. The fsync comes before the rename, so
    // the renamed file already holds every byte.
    const bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // On any failure the temporary file is removed, and the kept file, if there is one, stays as
    // it was.
    if (!written || !closed || ::rename(temporary.constData(), path.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

std::optional<AuthData> read()
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 64 KiB are read. A larger or non-JSON file gives no object, so the root key is
    // absent and the result is none.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(64 * 1024));
    const QJsonValue auth = document.object().value(kRootKey);
    if (!auth.isObject())
        return std::nullopt;
    const QJsonObject o = auth.toObject();
    AuthData data;
    // A missing key reads as empty text. A missing or unparsable date gives an invalid QDateTime,
    // not none.
    data.accessToken = o.value(kAccessTokenKey).toString();
    data.expirationDate = QDateTime::fromString(o.value(kExpirationDateKey).toString(), Qt::ISODate);
    data.userID = o.value(kUserIDKey).toString();
    data.refreshToken = o.value(kRefreshTokenKey).toString();
    return data;
}

void remove()
{
    QFile::remove(filePath());
}

}  // namespace MicroblogAuthStore
