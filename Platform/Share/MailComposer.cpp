/*
 * Builds a mailto URL from recipients, subject and body and hands it to the shared UrlOpener,
 * which canSendMail also asks for a mailto handler.
 */
#include "Platform/Share/MailComposer.h"

#include "Platform/Core/UrlOpener.h"

namespace {
QString encoded(const QString& value, const QByteArray& keep = QByteArray())
{
    // Apart from keep, even '@', '&' and '=' are encoded, so no value can break the query.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, keep));
}
}  // namespace

bool MailComposer::canSendMail()
{
    return UrlOpener::shared().hasHandlerForScheme(QStringLiteral("mailto"));
}

QString MailComposer::mailtoUrl() const
{
    QStringList to;
    for (const QString& address : _recipients) {
        if (!address.trimmed().isEmpty())
            to << encoded(address.trimmed(), "@");
    }
    QString body = _body;
    // Line breaks are folded to LF first, so an existing CR LF does not become CR CR LF.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QString url = QStringLiteral("mailto:") + to.join(QLatin1Char(','));
    url += QStringLiteral("?subject=") + encoded(_subject);
    url += QStringLiteral("&body=") + encoded(body);
    return url;
}

MailComposeResult MailComposer::send() const
{
    return UrlOpener::shared().openURL(mailtoUrl()) ? MailComposeResult::HandedToMailProgram
                                                    : MailComposeResult::Failed;
}
