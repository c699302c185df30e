#pragma once

#include <QPointer>
#include <QString>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/ActionSheetDelegate.h"

// A screen with a text to share and the share sheet: microblog, mail or SMS, each counted by the
// analytics client. The heir sets the text; without one the app's recommendation is shared.
class BaseShareViewController : public BaseTitleClickableViewController, public ActionSheetDelegate {
    Q_OBJECT
public:
    // The alert of an heir that offers the recommendation by SMS ("推荐" and the like): its
    // button 1 sends it. Other alerts' buttons do not.
    static constexpr int kShareBySmsAlertTag = 7070;

    QString shareMessage() const { return _shareMessage; }
    void setShareMessage(const QString& message) { _shareMessage = message; }
    // The recommendation with the maker's web site (from the configuration).
    static QString defaultShareMessage();

    // Opens the share sheet.
    void share();
    ActionSheet* shareSheet() const { return _shareSheet; }
    void actionSheetClickedButtonAtIndex(ActionSheet* sheet, int buttonIndex) override;
    // The microblog entry: presents the share screen with the text, in a stack of its own.
    void sinaWeiboShareAction();
    // The mail composer when the desktop has a mail program, else the alert "设备不支持邮件功能".
    void showMailPicker();
    void displayMailComposerSheet();
    // A failed SMS (result 2) shows the alert of "MessageSendFail".
    void messageComposeViewControllerDidFinishWithResult(int result);
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

protected:
    QString _shareMessage;

private:
    void sendSms();
    QPointer<ActionSheet> _shareSheet;
};
