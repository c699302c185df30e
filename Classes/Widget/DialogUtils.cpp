/*
 * Builds and shows alerts. Every overload fills the arguments it lacks with null strings and tag
 * -1, then calls the six-argument one. That one answers nullptr for an empty message and puts in
 * the default title and button for null ones. It adds at most one other button, shows the alert
 * and hands it to the delegate when the delegate records alerts.
 */
#include "Classes/Widget/DialogUtils.h"

#include "Classes/Widget/AlertRecorder.h"

AlertView* DialogUtils::createDialogWithDelegate(AlertViewDelegate* delegate)
{
    // The message passed is null, so this overload never shows an alert and always answers
    // nullptr.
    return createDialogWithDelegate(delegate, QString(), QString(), QString(), QString(), -1);
}

AlertView* DialogUtils::createDialogWithDelegate(AlertViewDelegate* delegate, const QString& message)
{
    return createDialogWithDelegate(delegate, QString(), message, QString(), QString(), -1);
}

AlertView* DialogUtils::createDialogWithDelegate(AlertViewDelegate* delegate, const QString& message, int tag)
{
    return createDialogWithDelegate(delegate, QString(), message, QString(), QString(), tag);
}

AlertView* DialogUtils::createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                                 const QString& message)
{
    return createDialogWithDelegate(delegate, title, message, QString(), QString(), -1);
}

AlertView* DialogUtils::createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                                 const QString& message, int tag)
{
    return createDialogWithDelegate(delegate, title, message, QString(), QString(), tag);
}

AlertView* DialogUtils::createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                                 const QString& message, const QString& cancelButtonTitle)
{
    return createDialogWithDelegate(delegate, title, message, cancelButtonTitle, QString(), -1);
}

AlertView* DialogUtils::createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                                 const QString& message, const QString& cancelButtonTitle, int tag)
{
    return createDialogWithDelegate(delegate, title, message, cancelButtonTitle, QString(), tag);
}

AlertView* DialogUtils::createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                                 const QString& message, const QString& cancelButtonTitle,
                                                 const QString& otherButtonTitle)
{
    return createDialogWithDelegate(delegate, title, message, cancelButtonTitle, otherButtonTitle, -1);
}

AlertView* DialogUtils::createDialogWithDelegate(AlertViewDelegate* delegate, const QString& title,
                                                 const QString& message, const QString& cancelButtonTitle,
                                                 const QString& otherButtonTitle, int tag)
{
    // isEmpty covers both a null and an empty message.
    if (message.isEmpty())
        return nullptr;
    QStringList others;
    // An empty other title adds no second button.
    if (!otherButtonTitle.isEmpty())
        others.append(otherButtonTitle);
    // Only null strings take the defaults. An empty but non-null title, such as
    // QStringLiteral(""), is used as it is and leaves the title blank.
    AlertView* alert
        = AlertView::initWithTitle(title.isNull() ? defaultTitle() : title, message, delegate,
                                   cancelButtonTitle.isNull() ? defaultButtonTitle() : cancelButtonTitle, others);
    // -1 means "no tag", so the alert keeps its own.
    if (tag != -1)
        alert->setTag(tag);
    alert->show();
    // The alert is recorded only after show. A null delegate, or one that is not an AlertRecorder,
    // records nothing.
    if (auto* recorder = dynamic_cast<AlertRecorder*>(delegate))
        recorder->recordAlert(alert);
    return alert;
}
