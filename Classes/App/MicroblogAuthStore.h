#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The microblog log-in the rider granted: kept so that the client need not ask again. The
// tokens are secrets: they go into a file of their own that only the rider's account may read,
// never into the user defaults, a log or a message.
namespace MicroblogAuthStore {

struct AuthData {
    QString accessToken;
    QDateTime expirationDate;
    QString userID;
    QString refreshToken;
};

// The file: "SinaWeiboAuthData" in the app's own data folder, readable and writable by the
// owner only. It holds one object under "SinaWeiboAuthData" with the keys "AccessTokenKey",
// "ExpirationDateKey", "UserIDKey" and "refresh_token".
QString filePath();

// Replaces what is kept, whole or not at all; false when it could not be written.
bool store(const AuthData& data);
// What is kept; none when nothing is, or the file is not one this app wrote.
std::optional<AuthData> read();
void remove();

}  // namespace MicroblogAuthStore
