#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

class MicroblogClientDelegate;
class MicroblogRequestDelegate;

// The microblog service's client, which this app never signs in to: it is absent. Every call
// does nothing, no delegate is ever called, and it never claims a log-in or an URL.
class MicroblogClient {
public:
    void setDelegate(MicroblogClientDelegate*) {}
    bool isLoggedIn() const { return false; }
    bool isAuthValid() const { return false; }
    void logIn() {}
    void logOut() {}
    void requestWithURL(const QString& url, const QVariantMap& params, const QString& httpMethod,
                        MicroblogRequestDelegate* delegate)
    {
        (void)url, (void)params, (void)httpMethod, (void)delegate;
    }
    bool handleOpenURL(const QString& url) { return (void)url, false; }
    void applicationDidBecomeActive() {}

    QString accessToken() const { return QString(); }
    QDateTime expirationDate() const { return QDateTime(); }
    QString userID() const { return QString(); }
    QString refreshToken() const { return QString(); }
};
