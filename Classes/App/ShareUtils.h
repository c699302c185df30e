#pragma once

class ActionSheet;
class ActionSheetDelegate;
class ViewController;

// The share sheet: microblog, mail or SMS.
class ShareUtils {
public:
    // A sheet without title in the screen's view, the screen as its delegate: "新浪微博分享" (0),
    // "邮件分享" (1), "短信分享" (2) and the cancel button "取消" (3).
    static ActionSheet* shareWithDelegate(ViewController* screen, ActionSheetDelegate* delegate);
};
