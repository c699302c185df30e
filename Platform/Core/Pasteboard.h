#pragma once

#include <QString>

// The general pasteboard (the copy entry of the detail screens). Main thread only.
class Pasteboard {
public:
    static Pasteboard& generalPasteboard();
    static void setShared(Pasteboard* replacement);  // nullptr: the system clipboard again

    virtual ~Pasteboard() = default;
    virtual QString string() const = 0;
    virtual void setString(const QString& text) = 0;
};
