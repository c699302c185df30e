#include "Classes/App/ShareUtils.h"

#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/ViewController.h"

// Shows a three-option share sheet in the screen's view, and the delegate hears which button index
// was pressed. The screen is used without a check, so it must not be null.
ActionSheet* ShareUtils::shareWithDelegate(ViewController* screen, ActionSheetDelegate* delegate)
{
    ActionSheet* sheet = ActionSheet::initWithTitle(
        QString(), delegate, QStringLiteral("取消"), QString(),
        {QStringLiteral("新浪微博分享"), QStringLiteral("邮件分享"), QStringLiteral("短信分享")});
    sheet->showInView(screen->view());
    return sheet;
}
