/*
 * Runs the share flow of a screen. share() opens the sheet through ShareUtils with this screen as
 * its delegate. The chosen index logs an analytics event and sends the text by microblog, mail or
 * SMS. Each path uses _shareMessage, which is filled with the default recommendation at the first
 * choice when the heir set none. Alert clicks also handle the alert that offers the text by SMS,
 * and put away sibling alerts before the base does its popping.
 */
#include "Classes/App/BaseShareViewController.h"

#include <QGuiApplication>

#include "Classes/App/PortraitNavgationViewController.h"
#include "Classes/App/ScreenMakers.h"
#include "Classes/App/ShareRules.h"
#include "Classes/App/ShareUtils.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Widget/DialogUtils.h"
#include "Classes/Widget/MessageUtils.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Config.h"
#include "Platform/Share/AnalyticsClient.h"
#include "Platform/Share/MailComposer.h"
#include "Platform/UI/ActionSheet.h"

QString BaseShareViewController::defaultShareMessage()
{
    // Built from the application's display name and the web-site value in the configuration.
    return ShareRules::defaultShareMessage(QGuiApplication::applicationDisplayName(),
                                           Config::shared().value(Config::kWebSite));
}

void BaseShareViewController::share()
{
    // Held in a QPointer, so shareSheet() returns null once the sheet is destroyed.
    _shareSheet = ShareUtils::shareWithDelegate(this, this);
}

void BaseShareViewController::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int buttonIndex)
{
    Q_UNUSED(sheet);
    // isNull, not isEmpty: an heir that set an empty but non-null text keeps it.
    if (_shareMessage.isNull())
        _shareMessage = defaultShareMessage();
    // Index 0 is the microblog, 1 mail and 2 SMS; any other index only fills the message.
    switch (buttonIndex) {
    case 0:
        AnalyticsClient::shared().event(QStringLiteral("share_weibo"));
        sinaWeiboShareAction();
        // The share type is set after the share screen was asked to show, and only when an app
        // delegate exists.
        if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
            app->setShareType(1);
        break;
    case 1:
        AnalyticsClient::shared().event(QStringLiteral("share_email"));
        showMailPicker();
        break;
    case 2:
        AnalyticsClient::shared().event(QStringLiteral("share_message"));
        sendSms();
        break;
    default: break;
    }
}

void BaseShareViewController::sinaWeiboShareAction()
{
    ViewController* screen = ScreenMakers::makeMicroblogShare(_shareMessage);
    // A null screen from the maker ends the action: no stack is made and no delegate is set.
    if (!screen)
        return;
    // This stack stays owned here until the presentation check below shows that something took it.
    auto* shown = PortraitNavgationViewController::initWithRootViewController(screen);
    // The delegate hears the client's log-in and the post's answer, and tells the screen.
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate()) {
        app->setSinaweiboDelegate(app);
        app->setSinaWeiboShareViewController(screen);
    }
    presentViewController(shown, true);
    if (presentedViewController() != shown)
        delete shown;  // nothing could show it (no window, or a screen shown over this one already)
}

void BaseShareViewController::showMailPicker()
{
    if (MailComposer::canSendMail())
        displayMailComposerSheet();
    else
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("设备不支持邮件功能"));
}

void BaseShareViewController::displayMailComposerSheet()
{
    MailComposer composer;
    composer.setSubject(QStringLiteral("分享"));
    composer.setMessageBody(_shareMessage);
    composer.send();
}

void BaseShareViewController::sendSms()
{
    MessageUtils(this, _shareMessage).sendSMS();
}

void BaseShareViewController::messageComposeViewControllerDidFinishWithResult(int result)
{
    // Only a failure is reported; any other result shows nothing.
    if (result == MessageUtils::kMessageComposeResultFailed)
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("MessageSendFail")));
}

void BaseShareViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    // Button 1 of the SMS-offer alert replaces any text the heir set with the default
    // recommendation before sending.
    if (alertView && alertView->tag() == kShareBySmsAlertTag && buttonIndex == 1) {
        _shareMessage = defaultShareMessage();
        sendSms();
    }
    // A choice in one alert puts away the others this screen still shows.
    const QList<QPointer<AlertView>> alerts = mBaseAlertView;
    mBaseAlertView.clear();
    for (const QPointer<AlertView>& alert : alerts) {
        if (alert && alert != alertView) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }
    // The base runs last, so a tag-99 alert still pops the screen after its siblings are gone.
    BaseTitleClickableViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
}
