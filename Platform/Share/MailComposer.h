#pragma once

#include <QStringList>
#include <QUrl>

// What became of a mail handed to the composer. The desktop's mail program takes over from
// there; whether it is sent is not known to the app.
enum class MailComposeResult { HandedToMailProgram, Failed };

// The mail composer: a "mailto:" URL handed to the desktop's mail program (UrlOpener, so tests
// see the URL). Every value is percent-encoded on its own.
class MailComposer {
public:
    // Whether the desktop has a mail program to hand the mail to.
    static bool canSendMail();

    void setToRecipients(const QStringList& recipients) { _recipients = recipients; }
    void setSubject(const QString& subject) { _subject = subject; }
    void setMessageBody(const QString& plainText) { _body = plainText; }

    // "mailto:" + recipients joined by "," + "?subject=…&body=…" (line breaks as CR LF).
    QString mailtoUrl() const;
    MailComposeResult send() const;

private:
    QStringList _recipients;
    QString _subject;
    QString _body;
};
