#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

class MicroblogClientDelegate;
class MicroblogRequestDelegate;

// The microblog service's client, which this app never signs in to: this class is the absent
// one. Every call does nothing, no delegate is ever called, and it never claims a log-in or an
// URL. A client that does sign in (or a test's fake) overrides it.
class MicroblogClient {
public:
    virtual ~MicroblogClient() = default;

    virtual void setDelegate(MicroblogClientDelegate*) {}
    virtual bool isLoggedIn() const { return false; }
    virtual bool isAuthValid() const { return false; }
    virtual void logIn() {}
    virtual void logOut() {}
    virtual void requestWithURL(const QString& url, const QVariantMap& params, const QString& httpMethod,
                                MicroblogRequestDelegate* delegate)
    {
        (void)url, (void)params, (void)httpMethod, (void)delegate;
    }
    virtual bool handleOpenURL(const QString& url) { return (void)url, false; }
    virtual void applicationDidBecomeActive() {}

    virtual QString accessToken() const { return QString(); }
    virtual QDateTime expirationDate() const { return QDateTime(); }
    virtual QString userID() const { return QString(); }
    virtual QString refreshToken() const { return QString(); }
};
