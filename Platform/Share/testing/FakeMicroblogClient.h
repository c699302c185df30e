/*
 * A microblog client for tests. The test sets loggedIn and the token fields directly. Each log-in,
 * request and opened URL is appended to a public list to be checked later. This class never calls
 * the delegates it stores, so a test calls them itself to act out replies.
 */
#pragma once

#include <QList>

#include "Platform/Share/MicroblogClient.h"

// A microblog client that says it is logged in when told to and records what it is asked.
class FakeMicroblogClient : public MicroblogClient {
public:
    struct Request {
        QString url;
        QVariantMap params;
        QString httpMethod;
        MicroblogRequestDelegate* delegate = nullptr;
    };

    void setDelegate(MicroblogClientDelegate* d) override { delegate = d; }
    // isAuthValid is not overridden, so it stays false even while loggedIn is true.
    bool isLoggedIn() const override { return loggedIn; }
    // Only counts the call; loggedIn keeps whatever the test set.
    void logIn() override { ++logIns; }
    void requestWithURL(const QString& url, const QVariantMap& params, const QString& httpMethod,
                        MicroblogRequestDelegate* requestDelegate) override
    {
        requests.append({url, params, httpMethod, requestDelegate});
    }
    bool handleOpenURL(const QString& url) override
    {
        openedURLs.append(url);
        // Reports every URL as handled.
        return true;
    }
    QString accessToken() const override { return token; }
    QDateTime expirationDate() const override { return expiry; }
    QString userID() const override { return user; }
    QString refreshToken() const override { return refresh; }

    bool loggedIn = false;
    int logIns = 0;
    QList<Request> requests;
    QStringList openedURLs;
    MicroblogClientDelegate* delegate = nullptr;
    QString token;
    QDateTime expiry;
    QString user;
    QString refresh;
};
