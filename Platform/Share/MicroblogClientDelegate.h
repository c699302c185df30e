/*
 * Callbacks a microblog client sends about the rider's log-in state. Each has an empty default
 * body, so a listener overrides only the events it cares about.
 */
#pragma once

#include <QString>

class MicroblogClient;

// Hears the microblog client about the rider's log-in.
class MicroblogClientDelegate {
public:
    virtual ~MicroblogClientDelegate() = default;
    virtual void microblogDidLogIn(MicroblogClient*) {}
    virtual void microblogDidLogOut(MicroblogClient*) {}
    virtual void microblogLogInDidCancel(MicroblogClient*) {}
    virtual void microblogLogInDidFail(MicroblogClient*, const QString& error) { (void)error; }
    virtual void microblogAccessTokenInvalidOrExpired(MicroblogClient*, const QString& error) { (void)error; }
};
