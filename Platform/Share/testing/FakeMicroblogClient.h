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
    };

    bool isLoggedIn() const override { return loggedIn; }
    void logIn() override { ++logIns; }
    void requestWithURL(const QString& url, const QVariantMap& params, const QString& httpMethod,
                        MicroblogRequestDelegate*) override
    {
        requests.append({url, params, httpMethod});
    }

    bool loggedIn = false;
    int logIns = 0;
    QList<Request> requests;
};
