#pragma once

#include <QPointer>
#include <QString>

class ViewController;

// Offers a text for sending by SMS from a screen: the screen's own text or the app's
// recommendation. This platform has the composer but no way to send a text, so the rider is
// told so with an alert.
class MessageUtils {
public:
    // A null text takes the recommendation (defaultMessage).
    MessageUtils(ViewController* vcObj, const QString& Message);

    QString message() const { return _message; }
    // The recommendation, naming the app by its display name.
    static QString defaultMessage(const QString& appDisplayName);

    // The composer when the device can send texts, else the alert "该设备没有短信功能!".
    void sendSMS();
    // The composer's result: "failed" (2) gives the alert "短信发送失败!"; the screen then puts
    // the composer away.
    void messageComposeViewControllerDidFinishWithResult(int result);

    static constexpr int kMessageComposeResultFailed = 2;

private:
    QPointer<ViewController> _vcObj;
    QString _message;
};
