/*
 * Holds a screen and an SMS text, and raises alerts through that screen as an AlertViewDelegate
 * when the device cannot send or a send fails. After the composer finishes, it dismisses whatever
 * the screen presents.
 */
#include "Classes/Widget/MessageUtils.h"

#include <QGuiApplication>

#include "Classes/Widget/DialogUtils.h"
#include "Platform/Share/MessageComposer.h"
#include "Platform/UI/AlertViewDelegate.h"
#include "Platform/UI/ViewController.h"

// Only a null text falls back to the recommendation; an empty but non-null text is kept as it is.
MessageUtils::MessageUtils(ViewController* vcObj, const QString& Message)
    : _vcObj(vcObj), _message(Message.isNull() ? defaultMessage(QGuiApplication::applicationDisplayName()) : Message)
{
}

QString MessageUtils::defaultMessage(const QString& appDisplayName)
{
    return QStringLiteral("想知道公交开到哪个站吗？我刚安装了#%1#，它有掌上公交站牌，公交上下车提醒，线路信息，"
                          "乘车方案指导。成为了我手机里必装的工具，很准哦，快试试吧（官方微博@澄途公交）")
        .arg(appDisplayName);
}

void MessageUtils::sendSMS()
{
    // The cast yields null when the screen is not an AlertViewDelegate or has already been
    // destroyed, since QPointer then holds null.
    auto* delegate = dynamic_cast<AlertViewDelegate*>(_vcObj.data());
    // The composer exists on every system the app runs on; only whether it can send varies.
    if (!MessageComposer::canSendText())
        DialogUtils::createDialogWithDelegate(delegate, QStringLiteral("该设备没有短信功能!"));
}

void MessageUtils::messageComposeViewControllerDidFinishWithResult(int result)
{
    if (result == kMessageComposeResultFailed)
        DialogUtils::createDialogWithDelegate(dynamic_cast<AlertViewDelegate*>(_vcObj.data()),
                                              QStringLiteral("短信发送失败!"));
    // The QPointer check skips dismissal if the screen was destroyed meanwhile; a failure alert is
    // raised before this point.
    if (_vcObj && _vcObj->presentedViewController())
        _vcObj->dismissViewControllerAnimated(true);
}
