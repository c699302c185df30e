#pragma once

#include <QString>

#include "Platform/UI/AlertView.h"

class TextView;

// An alert for a long text (the settings screen's plan). The text shows as the alert's message,
// which scrolls inside the alert when it is taller than the screen allows, with the title and
// the buttons always in sight. The initialiser of its own also keeps the text in a text view.
class TextViewDialog : public AlertView {
    Q_OBJECT
public:
    static TextViewDialog* initWithTitle(const QString& title, AlertViewDelegate* delegate,
                                         const QString& cancelButtonTitle, const QString& otherButtonTitle,
                                         const QString& Message);
    // The alert's own form: title, message, delegate, buttons; no text view.
    static TextViewDialog* initWithTitleMessage(const QString& title, const QString& message,
                                                AlertViewDelegate* delegate, const QString& cancelButtonTitle,
                                                const QString& otherButtonTitle);

    TextView* messageTextView() const { return _messageTextView; }

private:
    TextViewDialog() = default;

    TextView* _messageTextView = nullptr;
};
