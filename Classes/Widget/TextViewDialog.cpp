/*
 * Builds alerts with a title, a message and buttons. initWithTitle also adds a hidden TextView
 * holding the same text as a subview.
 */
#include "Classes/Widget/TextViewDialog.h"

#include "Platform/UI/TextView.h"

TextViewDialog* TextViewDialog::initWithTitle(const QString& title, AlertViewDelegate* delegate,
                                              const QString& cancelButtonTitle, const QString& otherButtonTitle,
                                              const QString& Message)
{
    // The two factories order their arguments differently: here the message comes last, while
    // initWithTitleMessage takes it second.
    TextViewDialog* dialog = initWithTitleMessage(title, Message, delegate, cancelButtonTitle, otherButtonTitle);
    // Kept, not placed: the message already shows the text, and a second copy below it would
    // only double the alert's height.
    dialog->_messageTextView = new TextView(QRectF());
    dialog->_messageTextView->setText(Message);
    dialog->_messageTextView->setHidden(true);
    dialog->addSubview(dialog->_messageTextView);
    return dialog;
}

TextViewDialog* TextViewDialog::initWithTitleMessage(const QString& title, const QString& message,
                                                     AlertViewDelegate* delegate, const QString& cancelButtonTitle,
                                                     const QString& otherButtonTitle)
{
    auto* dialog = new TextViewDialog();
    // An empty other-button title gives only the cancel button; a non-empty one becomes the single
    // other button.
    dialog->setUp(title, message, delegate, cancelButtonTitle,
                  otherButtonTitle.isEmpty() ? QStringList() : QStringList{otherButtonTitle});
    return dialog;
}
