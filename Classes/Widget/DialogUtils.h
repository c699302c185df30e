#pragma once

#include <QString>

#include "Platform/UI/AlertView.h"

// Alerts with the app's defaults: the title "提示" and the single button "确定". No alert is
// shown for a missing or empty message. A delegate that records alerts (AlertRecorder, every
// base screen) is handed the alert, so that it is put away with the screen.
//
// Each answers the alert shown, or nullptr when none was.
class DialogUtils {
public:
    static AlertView* createDialogWithDelegate(AlertViewDelegate* delegate);
    static AlertView* createDialogWithDelegate(AlertViewDelegate* delegate, const QString& message);
    static AlertView* createDialogWithDelegate(AlertViewDelegate* delegate, const QString& message, int tag);
    static AlertView* createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                               const QString& message);
    static AlertView* createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                               const QString& message, int tag);
    static AlertView* createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                               const QString& message, const QString& cancelButtonTitle);
    static AlertView* createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                               const QString& message, const QString& cancelButtonTitle, int tag);
    static AlertView* createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                               const QString& message, const QString& cancelButtonTitle,
                                               const QString& otherButtonTitle);
    // The one the others end in; a null title or cancel title takes the default, a tag of -1
    // leaves the alert's own tag (0).
    static AlertView* createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                               const QString& message, const QString& cancelButtonTitle,
                                               const QString& otherButtonTitle, int tag);

    static QString defaultTitle() { return QStringLiteral("提示"); }
    static QString defaultButtonTitle() { return QStringLiteral("确定"); }
};
