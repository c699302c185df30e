/*
 * Tests the sharing and analytics layer: a local analytics client that appends one JSON object per
 * line to a file, a fake analytics client reached through AnalyticsClient::shared(), a mail
 * composer that builds a mailto URL and hands it to the URL opener, and the message and microblog
 * composers, which report that they cannot send. Tests route the Clock, AnalyticsClient and
 * UrlOpener services to fakes with ScopedService, so the code under test reaches them through the
 * same slots it uses in the app.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "Platform/Core/ServiceSlot.h"
#include "Platform/Core/testing/FakeClock.h"
#include "Platform/Core/testing/FakeUrlOpener.h"
#include "Platform/Share/LocalAnalyticsClient.h"
#include "Platform/Share/MailComposer.h"
#include "Platform/Share/MessageComposer.h"
#include "Platform/Share/MicroblogClient.h"
#include "Platform/Share/testing/FakeAnalyticsClient.h"
#include "tests/support/TestSupport.h"

namespace {

// Reads back what the analytics client wrote: the whole file is split on '\n' and each non-empty
// piece is parsed as one JSON object. A file that cannot be opened gives an empty list, so a count
// check fails cleanly instead of crashing.
QList<QJsonObject> recordedLines(const QString& path)
{
    QFile file(path);
    QList<QJsonObject> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // A file ending in '\n' splits into a final empty piece, which the check below drops; two
    // records give three pieces and two objects.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

TEST(LocalAnalyticsClientTest, RecordsEventsInTheDataFolderAndNeverTheKey)
{
    TestSupport::ScopedAppHome home;
    // The fixed time makes the recorded "time" field exact, 2015-03-02T08:30:05.
    FakeClock clock(QDateTime(QDate(2015, 3, 2), QTime(8, 30, 5)));
    // The Clock slot points at the fake clock for this test's scope, so the client stamps events
    // with the fixed time.
    ScopedService<Clock> useClock(clock);
    const QString key = QStringLiteral("5f1c2b9e3d4a4e5f8a7b0c1d");
    LocalAnalyticsClient client;
    // The default constructor puts the file under the scoped app home, so each run writes into its
    // own folder.
    EXPECT_TRUE(client.filePath().startsWith(home.path()));

    client.event(QStringLiteral("share_email"));  // before the start: dropped
    client.startWithAppkey(key, AnalyticsClient::kReportPolicySendInterval, QString());
    client.setAppVersion(QStringLiteral("1.0.0"));
    client.event(QStringLiteral("share_message"));
    client.event(QStringLiteral("TelCall"), {{QStringLiteral("telNumber"), QStringLiteral("0571-88888888")}});

    const QList<QJsonObject> lines = recordedLines(client.filePath());
    // Only two lines are written, because the event sent before startWithAppkey was dropped:
    // share_message, then TelCall with its attributes.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).value(QStringLiteral("event")).toString(), QStringLiteral("share_message"));
    EXPECT_EQ(lines.at(0).value(QStringLiteral("time")).toString(), QStringLiteral("2015-03-02T08:30:05"));
    EXPECT_EQ(lines.at(0).value(QStringLiteral("version")).toString(), QStringLiteral("1.0.0"));
    EXPECT_EQ(lines.at(1).value(QStringLiteral("attributes")).toObject().value(QStringLiteral("telNumber")).toString(),
              QStringLiteral("0571-88888888"));
    // The policy passed as kReportPolicySendInterval reads back as 6, the same value the keyless
    // start below passes directly.
    EXPECT_EQ(client.reportPolicy(), 6);

    // The raw bytes are searched for the key's UTF-8 form, so the key must not appear in any
    // field.
    QFile file(client.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(key.toUtf8()));

    // An explicit path replaces the data-folder default. A key of only spaces leaves the client
    // unstarted, so its event is dropped and the file is never created.
    LocalAnalyticsClient keyless(home.path() + QStringLiteral("/keyless.jsonl"));
    keyless.startWithAppkey(QStringLiteral("  "), 6, QString());
    keyless.event(QStringLiteral("OpenUrl"));
    EXPECT_FALSE(keyless.isStarted());
    EXPECT_FALSE(QFile::exists(keyless.filePath()));
}

TEST(FakeAnalyticsClientTest, RecordsStartAndEvents)
{
    // The fake counts starts, keeps the last report policy and records each event as a pair whose
    // first member is the event name.
    FakeAnalyticsClient fake;
    ScopedService<AnalyticsClient> use(fake);
    // The call goes through the shared slot, which now points at the fake.
    AnalyticsClient::shared().startWithAppkey(QStringLiteral("k"), 6, QString());
    AnalyticsClient::shared().event(QStringLiteral("OpenUrl"), {{QStringLiteral("url"), QStringLiteral("http://a")}});
    EXPECT_EQ(fake.startCount, 1);
    EXPECT_EQ(fake.reportPolicy, 6);
    ASSERT_EQ(fake.events.size(), 1);
    EXPECT_EQ(fake.events.first().first, QStringLiteral("OpenUrl"));
}

// Each case gives recipients, subject and body together with the exact URL expected. An empty
// recipient list gives "mailto:?". Chinese text is UTF-8 percent-encoded. The recipient " " is
// dropped, and a comma or question mark inside an address is encoded so it cannot split the list
// or start the query. A null subject still gives "subject=". A newline becomes %0D%0A, and
// "&body=x" inside the body is encoded so it cannot add a second field.
TEST(MailComposerTest, MailGoesOutAsAMailtoUrlWithEveryValueEncoded)
{
    const struct {
        QStringList to;
        QString subject;
        QString body;
        const char* url;
    } cases[] = {
        {{}, QStringLiteral("分享"), QStringLiteral("3路"), "mailto:?subject=%E5%88%86%E4%BA%AB&body=3%E8%B7%AF"},
        {{QStringLiteral("help@example.com"), QStringLiteral(" "), QStringLiteral("a,b?@x.cn")},
         QString(),
         QStringLiteral("one\ntwo&body=x"),
         "mailto:help@example.com,a%2Cb%3F@x.cn?subject=&body=one%0D%0Atwo%26body%3Dx"},
    };
    for (const auto& c : cases) {
        MailComposer mail;
        mail.setToRecipients(c.to);
        mail.setSubject(c.subject);
        mail.setMessageBody(c.body);
        EXPECT_EQ(mail.mailtoUrl(), QString::fromLatin1(c.url));
    }

    // send() hands the URL to the fake opener, which records it in opened. canSendMail() follows
    // whether the opener handles the mailto scheme.
    FakeUrlOpener opener;
    ScopedService<UrlOpener> use(opener);
    MailComposer mail;
    mail.setSubject(QStringLiteral("分享"));
    EXPECT_TRUE(MailComposer::canSendMail());
    EXPECT_EQ(mail.send(), MailComposeResult::HandedToMailProgram);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened.first().scheme(), QStringLiteral("mailto"));

    // Without a mail program the screens say the device cannot send mail.
    opener.handledSchemes.removeAll(QStringLiteral("mailto"));
    // With mailto removed from the schemes the opener handles, canSendMail() turns false.
    EXPECT_FALSE(MailComposer::canSendMail());
}

TEST(ComposersTest, SmsCannotBeSentAndTheMicroblogClientIsAbsent)
{
    // The message composer reports itself available but unable to send text. The microblog client
    // stays logged out after logIn() and a request with a null callback. It rejects the sso URL
    // and keeps an empty access token.
    EXPECT_TRUE(MessageComposer::isAvailable());
    EXPECT_FALSE(MessageComposer::canSendText());

    MicroblogClient client;
    client.logIn();
    client.requestWithURL(QStringLiteral("statuses/upload.json"), {}, QStringLiteral("POST"), nullptr);
    EXPECT_FALSE(client.isLoggedIn());
    EXPECT_FALSE(client.handleOpenURL(QStringLiteral("sinaweibosso.123://")));
    EXPECT_TRUE(client.accessToken().isEmpty());
}

}  // namespace
