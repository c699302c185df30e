#pragma once

// What the application delegate tells the microblog share screen it keeps: the client's
// log-in changes its buttons, a confirmed status ends its post.
class MicroblogShareScreen {
public:
    virtual ~MicroblogShareScreen() = default;
    virtual void setButtons() = 0;
    virtual void setSharingWeibo(bool sharing) = 0;
};
