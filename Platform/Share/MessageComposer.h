#pragma once

// The SMS composer. It exists on this platform, but a desktop has no way to send a text, so
// the screens show their "cannot send" answer.
class MessageComposer {
public:
    static bool isAvailable() { return true; }
    static bool canSendText() { return false; }
};
