/*
 * Tests the feedback feature at two levels. First, FeedbackRules and ServiceRequests are checked
 * as plain functions over forms, URLs, ids, record times and reply JSON. Second, the thread list,
 * thread detail, new-feedback form and error report screens are driven through UIDriver against
 * the fixture's simulated service. FeedbackScreenTest registers a fresh rider before each test,
 * and storedThread lets the list screen fetch and store the rider's thread so a detail screen can
 * open on it. Tests steer answers with answerWith and fault, then check the requests and verdicts
 * the service saw, what the two DB managers stored, and which alerts are visible.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QWidget>

#include "Classes/Data/DB/FeedbackDBManager.h"
#include "Classes/Data/DB/FeedbackRecordDBManager.h"
#include "Classes/Services/ErrorCorrectionViewController.h"
#include "Classes/Services/FeedBackAddViewController.h"
#include "Classes/Services/FeedBackViewController.h"
#include "Classes/Services/FeedbackDetailViewController.h"
#include "Classes/Services/FeedbackRules.h"
#include "Classes/Services/ServiceRequests.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "ServiceFixture.h"

namespace {

using Form = ServiceRequests::Form;

// Each expected sign depends on the exact fields, their order and kFixtureSalt, so changing any
// one of them breaks the comparison. The typed text with a quote, an ampersand and a percent sign
// goes into the form unchanged.
TEST(FeedbackWire, EachRequestSignsItsOwnOrder)
{
    // Signs computed outside the app from the fixture salt "Sa1tSa1tSa1t9".
    const QString typed = QStringLiteral("路况 \"好\" & 100%");
    // The submit form lists type, id, content and sign in that order. The thread screen sends type
    // 2, as a later test checks on the posted form.
    EXPECT_EQ(ServiceRequests::feedbackSubmitForm(1, 5101, typed, kFixtureSalt),
              (Form{{"type", "1"}, {"id", "5101"}, {"content", typed}, {"sign", "62C1561015FE1194A3BAF691190FF937"}}));
    EXPECT_EQ(ServiceRequests::feedbackSubmitForm(2, 301, QStringLiteral("谢谢"), kFixtureSalt).last().second,
              QStringLiteral("44D264241E0AC4000D50170710563DE5"));
    // The query order is mid, then app, then sign; the single-thread URL adds id and cid before
    // the sign.
    EXPECT_EQ(ServiceRequests::feedbackAllUrl(QStringLiteral("b/"), 1001, kFixtureSalt),
              QStringLiteral("b/FB_GetAllUnloadList.ashx?mid=1001&app=tolvo&sign=6EC32F0D3E2A34D53A1DB5CFB6B2D651"));
    EXPECT_EQ(ServiceRequests::feedbackSingleUrl(QStringLiteral("b/"), 1001, 301, 40000, kFixtureSalt),
              QStringLiteral("b/FB_GetSingleUnloadList.ashx?mid=1001&app=tolvo&id=301&cid=40000"
                             "&sign=415ED8CE32DDBED06BBA37C0A94EC6C5"));
    // The error-report URL is the base plus a fixed path and carries no sign. Its form has a fixed
    // area and platform id and passes content through as given, even a lone space.
    EXPECT_EQ(ServiceRequests::errorReportUrl(QStringLiteral("http://h:7777/")),
              QStringLiteral("http://h:7777/System/UserFeedbackAdd.ashx"));
    EXPECT_EQ(ServiceRequests::errorReportForm(QStringLiteral("1.0.0"), QStringLiteral(" ")),
              (Form{{"areaId", "1"}, {"platformId", "PlatformType-Ios"}, {"versionNo", "1.0.0"}, {"content", " "}}));
}

// The content is derived from the id, so reply(5) has the content 回复5. The record time defaults to
// a fixed dashed time.
UnloadFeedback reply(int id, int isself = 0, const QString& time = QStringLiteral("2024-05-01 10:00:00"))
{
    UnloadFeedback r;
    r._id = id;
    r.isself = isself;
    r.content = QStringLiteral("回复%1").arg(id);
    r.recordTime = time;
    return r;
}

TEST(FeedbackRulesTable, MinimumIdDatesSendButtonKeyboardAndReplies)
{
    const struct {
        QList<UnloadFeedback> replies;
        int minimum;
    } ids[] = {{{}, 0}, {{reply(7)}, 7}, {{reply(50000), reply(40000)}, 40000}, {{reply(3), reply(1), reply(2)}, 1}};
    for (const auto& c : ids)
        EXPECT_EQ(FeedbackRules::getMinimumId(c.replies), c.minimum);
    EXPECT_EQ(FeedbackRules::getLargestId({reply(40000), reply(50000)}), 50000);

    // Slashed and dashed times parse to the same value, and text that is not a time gives an
    // invalid result.
    EXPECT_EQ(FeedbackRules::parseRecordTime(QStringLiteral("2024/05/01 10:00:00")),
              FeedbackRules::parseRecordTime(QStringLiteral("2024-05-01 10:00:00")));
    EXPECT_TRUE(FeedbackRules::parseRecordTime(QStringLiteral("2024/05/01 10:00:00")).isValid());
    EXPECT_FALSE(FeedbackRules::parseRecordTime(QStringLiteral("gestern")).isValid());

    EXPECT_TRUE(FeedbackRules::sendButtonEnabled(QStringLiteral("a")));
    EXPECT_FALSE(FeedbackRules::sendButtonEnabled(QString()));

    // The cases fit y = height − keyboard − 50. 504 − 216 − 50 = 238, and 504 − 253.7 − 50 = 200.3
    // gives 200. A 454 keyboard leaves 0 and a 600 keyboard leaves a negative value; both give no
    // position.
    EXPECT_EQ(FeedbackRules::inputBarYAboveKeyboard(504, 216), 238);
    EXPECT_EQ(FeedbackRules::inputBarYAboveKeyboard(504, 253.7), 200);
    EXPECT_EQ(FeedbackRules::inputBarYAboveKeyboard(504, 454), std::nullopt);
    EXPECT_EQ(FeedbackRules::inputBarYAboveKeyboard(504, 600), std::nullopt);

    const auto read
        = [](const char* json) { return FeedbackRules::readReplyResult(QJsonDocument::fromJson(json).object()); };
    // No object, an answer without a result, and a cur_append_id of 0 are all refused. A positive
    // cur_append_id with no list is accepted and adds nothing.
    EXPECT_FALSE(FeedbackRules::readReplyResult(std::nullopt).accepted);
    EXPECT_FALSE(read(R"({"success":1})").accepted);
    EXPECT_FALSE(read(R"({"result":{"cur_append_id":0}})").accepted);
    const auto bare = read(R"({"result":{"cur_append_id":9}})");  // no list: accepted, nothing new
    EXPECT_TRUE(bare.accepted);
    EXPECT_EQ(bare.curAppendId, 9);
    EXPECT_TRUE(bare.newReplies.isEmpty());
    EXPECT_FALSE(bare.someRefused);
    // Only the first entry has a positive id. The entry without an id and the one with id 0 are
    // dropped, and someRefused reports them.
    const auto mixed = read(
        R"({"result":{"cur_append_id":9,"unloadlist":[{"id":10,"content":"a"},{"content":"b"},{"id":0,"content":"c"}]}})");
    EXPECT_EQ(mixed.newReplies.size(), 1);
    EXPECT_TRUE(mixed.someRefused);
}

TEST(FeedbackRulesTable, BubblesStartWithTheThreadAndFollowReplyIds)
{
    Feedback thread;
    thread.content = QStringLiteral("first");
    thread.recordTime = QStringLiteral("2024/05/01 09:00:00");
    // The thread's own text comes first as Mine, and the replies follow in ascending id order, so
    // reply 4 comes before reply 5. isself picks Mine (1) or SomeoneElse (0).
    const auto bubbles = FeedbackRules::bubbleData(thread, {reply(5, 0), reply(4, 1)});
    ASSERT_EQ(bubbles.size(), 3);
    EXPECT_EQ(bubbles[0].text, QStringLiteral("first"));
    EXPECT_EQ(bubbles[0].type, NSBubbleData::Type::Mine);
    EXPECT_EQ(bubbles[1].text, QStringLiteral("回复4"));
    EXPECT_EQ(bubbles[1].type, NSBubbleData::Type::Mine);
    EXPECT_EQ(bubbles[2].type, NSBubbleData::Type::SomeoneElse);
    EXPECT_TRUE(bubbles[0].date.isValid());
}

// Each test starts with a new rider in the simulated service; the list request sends this user id
// as mid, as the list test checks.
class FeedbackScreenTest : public ServiceFixture {
protected:
    void SetUp() override
    {
        ServiceFixture::SetUp();
        userId = sim->feedback().newUser();
        UserDefaults::standard().setInteger(QStringLiteral("UserId"), userId);
        UserDefaults::standard().setInteger(QStringLiteral("startRecordId"), sim->feedback().newStartRecord(userId));
    }
    // The list fetched the rider's threads and stored them.
    Feedback storedThread()
    {
        // Waits until the list's fetch has stored a thread. If none arrives, the expectation fails
        // and value(0) returns a default Feedback.
        auto* list = new FeedBackViewController();
        show(list);
        EXPECT_TRUE(ui->pumpUntil([] { return !FeedbackDBManager().getAllRecord().isEmpty(); }));
        return FeedbackDBManager().getAllRecord().value(0);
    }
    // A drag on the bubbles puts the keyboard away and the bar back in its place.
    void putKeyboardAway(FeedbackDetailViewController* screen)
    {
        // Drags 40 points down from a point inside the bubble table, converted to window
        // coordinates, then pumps long enough for the bar to settle back to inputFrame.
        ui->dragFrom(screen->bubbleTable()->convertPointToView(QPointF(160, 100), nullptr), QPointF(0, 40));
        ui->pump(400);
        ASSERT_EQ(screen->inputBar()->frame(), screen->inputFrame());
    }
    int userId = 0;
};

TEST_F(FeedbackScreenTest, ListStoresTheRidersThreadsAndShowsThemOnTheNextAppearance)
{
    auto* list = new FeedBackViewController();
    UIDriver& ui = show(list);
    // The first appearance shows no rows: the fetch stores the thread, and the table shows it only
    // when the screen appears again after the push and pop below.
    EXPECT_EQ(list->tableview()->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(ui.pumpUntil([] { return FeedbackDBManager().getAllRecord().size() == 1; }));
    // Exactly one list request is sent, with verdict ok and mid set to the rider's id; the stored
    // thread comes with one stored reply.
    const auto sent = requests(QStringLiteral("FB_GetAllUnloadList.ashx"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].verdict, QStringLiteral("ok"));
    EXPECT_EQ(sent[0].param(QStringLiteral("mid")), QString::number(userId));
    const Feedback thread = FeedbackDBManager().getAllRecord().first();
    EXPECT_EQ(FeedbackRecordDBManager().getAllRecordWith(thread.fbid).size(), 1);

    nav->pushViewController(new ViewController(), false);
    nav->popViewControllerAnimated(false);
    ui.pump(50);
    EXPECT_EQ(list->tableview()->numberOfRowsInSection(0), 1);
    // Tapping the first row pushes a FeedbackDetailViewController.
    ASSERT_TRUE(ui.tap(list->tableview()->cellForRowAtIndexPath(IndexPath{0, 0})));
    ui.pump(400);
    EXPECT_NE(qobject_cast<FeedbackDetailViewController*>(nav->topViewController()), nullptr);
}

TEST_F(FeedbackScreenTest, ThreadSendsARepliesThreadGrowsAndOlderRepliesAsk)
{
    const Feedback thread = storedThread();
    auto* screen = FeedbackDetailViewController::initWithFeedback(thread);
    nav->pushViewController(screen, false);
    ui->pump(50);
    // Two bubbles show: the thread's text and its one stored reply. The send button is off while
    // the field is empty.
    EXPECT_EQ(screen->bubbleTable()->bubbles().size(), 2);
    EXPECT_FALSE(screen->sendButton()->isUserInteractionEnabled());

    ASSERT_TRUE(ui->tap(screen->textField()));
    ui->typeText(QStringLiteral("好"));
    EXPECT_TRUE(screen->sendButton()->isUserInteractionEnabled());
    ui->pressBackspace();
    EXPECT_FALSE(screen->sendButton()->isUserInteractionEnabled());
    ui->typeText(QStringLiteral("末班车 \"准点\" 吗"));
    ASSERT_TRUE(ui->tap(screen->sendButton()));
    // This call comes while the tapped send is still out, so the service sees only one FB_Submit
    // request.
    screen->addFeedbackAction();  // a second tap while the first is out sends nothing
    // The answer stores the rider's reply and one more record, so there are three stored records
    // and four bubbles. stored[1], in the order they are returned, is the rider's reply with
    // isself 1.
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->bubbleTable()->bubbles().size() == 4; }));
    const auto posts = requests(QStringLiteral("FB_Submit.ashx"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].verdict, QStringLiteral("ok"));
    EXPECT_EQ(posts[0].param(QStringLiteral("type")), QStringLiteral("2"));
    EXPECT_EQ(posts[0].param(QStringLiteral("content")), QStringLiteral("末班车 \"准点\" 吗"));
    const auto stored = FeedbackRecordDBManager().getAllRecordWith(thread.fbid);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[1].content, QStringLiteral("末班车 \"准点\" 吗"));  // a quote stores like any text
    EXPECT_EQ(stored[1].isself, 1);
    // After a successful send the field is cleared and the send button is off again.
    EXPECT_TRUE(screen->textField()->text().isEmpty());
    EXPECT_FALSE(screen->sendButton()->isUserInteractionEnabled());

    // Older replies: asked below the smallest stored id; none older is said.
    screen->refreshUnloadList();
    // The simulated service has nothing older, so the screen shows the none-older alert. The
    // single request's cid is the id of the first stored record.
    ASSERT_TRUE(ui->pumpUntil([&] { return alertWith(QStringLiteral("没有更早的反馈.")) != nullptr; }));
    const auto older = requests(QStringLiteral("FB_GetSingleUnloadList.ashx"));
    ASSERT_EQ(older.size(), 1);
    EXPECT_EQ(older[0].verdict, QStringLiteral("ok"));
    EXPECT_EQ(older[0].param(QStringLiteral("cid")), QString::number(stored[0]._id));
}

// Many of the rider's messages the service lost come back listed without an id: the answer
// says once that the send failed, and none of them is stored.
TEST_F(FeedbackScreenTest, ListedRepliesWithoutAnIdSaySubmitFailOnce)
{
    // All 500 unsent messages come back in the answer without an id. The keyboard is put away
    // before the tap, so the tap hits the bar at rest.
    const Feedback thread = storedThread();
    auto* screen = FeedbackDetailViewController::initWithFeedback(thread);
    nav->pushViewController(screen, false);
    ui->pump(50);
    for (int lost = 0; lost < 500; ++lost)
        sim->feedback().addUnsent(thread.fbid, QStringLiteral("丢失%1").arg(lost));
    ASSERT_TRUE(ui->tap(screen->textField()));
    ui->typeText(QStringLiteral("几点发车"));
    putKeyboardAway(screen);
    ASSERT_TRUE(ui->tap(screen->sendButton()));
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->bubbleTable()->bubbles().size() == 4; }));
    // Exactly one alert is visible in spite of the many id-less entries, and no stored reply has
    // the lost-message prefix.
    const QList<AlertView*> shown = AlertView::visibleAlertViews();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->message(), QStringLiteral("提交失败"));
    for (const UnloadFeedback& stored : FeedbackRecordDBManager().getAllRecordWith(thread.fbid))
        EXPECT_FALSE(stored.content.startsWith(QStringLiteral("丢失")));
}

TEST_F(FeedbackScreenTest, WrongSignIsRefusedAndARefusedReplyStoresNothing)
{
    const Feedback thread = storedThread();
    auto* screen = FeedbackDetailViewController::initWithFeedback(thread);
    nav->pushViewController(screen, false);
    ui->pump(50);
    // With a different salt in the shared Config, the service marks each later request bad-sign.
    Config config = Config::shared();
    config.set(Config::kSignSalt, QStringLiteral("WrongWrong123"));
    Config::setShared(config);
    screen->textField()->setText(QStringLiteral("hi"));
    screen->addFeedbackAction();
    ASSERT_TRUE(ui->pumpUntil([&] { return alertWith(QStringLiteral("提交失败")) != nullptr; }));
    // The refused reply stores nothing, so only the thread's first record remains, and the typed
    // text stays in the field.
    EXPECT_EQ(requests(QStringLiteral("FB_Submit.ashx"))[0].verdict, QStringLiteral("bad-sign"));
    EXPECT_EQ(FeedbackRecordDBManager().getAllRecordWith(thread.fbid).size(), 1);
    EXPECT_EQ(screen->textField()->text(), QStringLiteral("hi"));
    // The alert is answered so the next wait finds only the next alert.
    answer(alertWith(QStringLiteral("提交失败")));

    // The older replies and the thread list are refused the same way and store nothing.
    screen->refreshUnloadList();
    // A refused request for older replies shows the same none-older alert as an empty answer.
    ASSERT_TRUE(ui->pumpUntil([&] { return alertWith(QStringLiteral("没有更早的反馈.")) != nullptr; }));
    EXPECT_EQ(requests(QStringLiteral("FB_GetSingleUnloadList.ashx")).last().verdict, QStringLiteral("bad-sign"));
    // storedThread made the first list request, so the new list makes the second. Its threads are
    // deleted first, so an empty store proves the refused list stored none.
    FeedbackDBManager().deleteAllRecord();
    auto* list = new FeedBackViewController();
    nav->pushViewController(list, false);
    ASSERT_TRUE(ui->pumpUntil([&] { return requests(QStringLiteral("FB_GetAllUnloadList.ashx")).size() == 2; }));
    ui->pump(100);
    EXPECT_EQ(requests(QStringLiteral("FB_GetAllUnloadList.ashx")).last().verdict, QStringLiteral("bad-sign"));
    EXPECT_TRUE(FeedbackDBManager().getAllRecord().isEmpty());
}

// Ids of every wrong kind, as a reply may give them.
const char* const kWrongIds[] = {"true", "1.5", "-1", "0", "2147483648", "\"7a\"", "[7]", "{}", "null"};

// A thread of the rider's with one reply of the service, stored as a launch would.
Feedback storeThread(int fbid)
{
    // The thread and its one reply, with id 1, are saved together through saveFeedbacks without
    // any request, so the tests start from a known stored state.
    Feedback thread;
    thread.fbid = fbid;
    thread.content = QStringLiteral("夜班车太少");
    thread.recordTime = QStringLiteral("2024-05-01 09:00:00");
    UnloadFeedback answer;
    answer._id = 1;
    answer.content = QStringLiteral("已反馈给公交公司");
    answer.recordTime = QStringLiteral("2024-05-01 10:00:00");
    thread.unloadList = {answer};
    EXPECT_TRUE(FeedbackDBManager().saveFeedbacks({thread}));
    return thread;
}

TEST_F(FeedbackScreenTest, ListStoresNoThreadOrReplyWithoutAnId)
{
    // Every body is the answer to one list fetch. They cover results that are not a list of
    // objects, a thread without fbid, an object instead of a list, every wrong fbid, and every
    // wrong reply id inside thread 301.
    storeThread(301);
    QList<QByteArray> bodies
        = {R"({"success":1,"result":[0]})", R"({"success":1,"result":[null,"x",[]]})",
           R"({"success":1,"result":[{"content":"无编号"}]})", R"({"success":1,"result":{"fbid":9}})"};
    for (const char* id : kWrongIds)
        bodies.append(QByteArray(R"({"success":1,"result":[{"fbid":)") + id + R"(,"content":"c"}]})");
    for (const char* id : kWrongIds)
        bodies.append(QByteArray(R"({"success":1,"result":[{"fbid":301,"unloadlist":[0,{"id":)") + id + R"(}]}]})");
    // A plain screen underneath lets each list be pushed and popped in turn, so every loop makes a
    // fresh screen and a fresh fetch.
    show(new ViewController());
    for (const QByteArray& body : bodies) {
        answerWith(QStringLiteral("FB_GetAllUnloadList.ashx"), body);
        // Counting the requests before the push lets the wait end on this loop's fetch, not an
        // earlier one; the extra pump lets the answer be handled before the checks.
        const qsizetype asked = requests(QStringLiteral("FB_GetAllUnloadList.ashx")).size();
        auto* list = new FeedBackViewController();
        nav->pushViewController(list, false);
        ASSERT_TRUE(ui->pumpUntil([&] { return requests(QStringLiteral("FB_GetAllUnloadList.ashx")).size() > asked; }));
        ui->pump(100);
        const QList<Feedback> threads = FeedbackDBManager().getAllRecord();
        // After any bad answer, thread 301 and its single reply with id 1 are unchanged, and
        // nothing is stored under fbid 0.
        ASSERT_EQ(threads.size(), 1) << body.toStdString();
        EXPECT_EQ(threads[0].fbid, 301);
        EXPECT_EQ(threads[0].content, QStringLiteral("夜班车太少"));
        const QList<UnloadFeedback> replies = FeedbackRecordDBManager().getAllRecordWith(301);
        ASSERT_EQ(replies.size(), 1) << body.toStdString();
        EXPECT_EQ(replies[0]._id, 1);
        EXPECT_TRUE(FeedbackRecordDBManager().getAllRecordWith(0).isEmpty());
        nav->popViewControllerAnimated(false);
    }
}

TEST_F(FeedbackScreenTest, AReplyWithoutAGoodIdKeepsTheRidersTextAndStoresNothing)
{
    const Feedback thread = storeThread(301);
    auto* screen = FeedbackDetailViewController::initWithFeedback(thread);
    UIDriver& ui = show(screen);
    QList<QByteArray> bodies;
    for (const char* id : kWrongIds)
        bodies.append(QByteArray(R"({"success":1,"result":{"cur_append_id":)") + id + R"(,"unloadlist":[]}})");
    bodies.append(R"({"success":1,"result":{"unloadlist":[]}})");
    // The id of a reply stored already: the rider's text would be lost under it.
    bodies.append(R"({"success":1,"result":{"cur_append_id":1,"unloadlist":[]}})");
    ASSERT_TRUE(ui.tap(screen->textField()));
    ui.typeText(QStringLiteral("末班车几点"));
    for (const QByteArray& body : bodies) {
        answerWith(QStringLiteral("FB_Submit.ashx"), body);
        // The rider scrolls the bubbles (the keyboard goes down), then taps "发送".
        screen->callBackWithKeyWord(QString());
        // The pump lets the bar settle after the keyboard goes down, before the tap on the send
        // button.
        ui.pump(400);
        // Each tap has to send, so the screen must not still count itself as sending after the
        // previous failure; the final count checks for one request per body.
        ASSERT_TRUE(ui.tap(screen->sendButton())) << body.toStdString();
        ASSERT_TRUE(ui.pumpUntil([&] { return alertWith(QStringLiteral("提交失败")) != nullptr; }))
            << body.toStdString();
        // The rider's text stays in the field, the stored replies and the two bubbles are
        // unchanged, and the alert is answered before the next body.
        EXPECT_EQ(screen->textField()->text(), QStringLiteral("末班车几点")) << body.toStdString();
        const QList<UnloadFeedback> stored = FeedbackRecordDBManager().getAllRecordWith(301);
        ASSERT_EQ(stored.size(), 1) << body.toStdString();
        EXPECT_EQ(stored[0].content, QStringLiteral("已反馈给公交公司"));
        EXPECT_EQ(screen->bubbleTable()->bubbles().size(), 2);
        answer(alertWith(QStringLiteral("提交失败")));
    }
    EXPECT_EQ(requests(QStringLiteral("FB_Submit.ashx")).size(), bodies.size());
}

TEST_F(FeedbackScreenTest, OlderRepliesWithoutAnIdAreNone)
{
    const Feedback thread = storeThread(301);
    auto* screen = FeedbackDetailViewController::initWithFeedback(thread);
    UIDriver& ui = show(screen);
    QList<QByteArray> bodies = {R"({"success":1,"result":[0]})", R"({"success":1,"result":[null,"x",[]]})",
                                R"({"success":1,"result":{"id":3}})"};
    for (const char* id : kWrongIds)
        bodies.append(QByteArray(R"({"success":1,"result":[{"id":)") + id + R"(,"content":"c"}]})");
    for (const QByteArray& body : bodies) {
        answerWith(QStringLiteral("FB_GetSingleUnloadList.ashx"), body);
        // The thread screen's right bar button asks for older replies; each bad answer gives the
        // same none-older alert and leaves reply 1 as the only stored reply.
        ASSERT_TRUE(ui.tap(screen->navigationItem()->rightBarButtonItem()->customView()));
        ASSERT_TRUE(ui.pumpUntil([&] { return alertWith(QStringLiteral("没有更早的反馈.")) != nullptr; }))
            << body.toStdString();
        const QList<UnloadFeedback> stored = FeedbackRecordDBManager().getAllRecordWith(301);
        ASSERT_EQ(stored.size(), 1) << body.toStdString();
        EXPECT_EQ(stored[0]._id, 1);
        answer(alertWith(QStringLiteral("没有更早的反馈.")));
    }
}

// The rider types a reply on the keyboard drawn on screen and taps "发送" where it shows, above
// the keyboard: the reply goes, and only then the keyboard goes down and the bar with it.
TEST_F(FeedbackScreenTest, ATapOnSendAboveTheKeyboardSendsTheReply)
{
    // The keys are tapped on the keyboard drawn on screen, so the button has to be lifted above
    // Keyboard::kHeight for the tap below to reach it.
    const Feedback thread = storedThread();
    auto* screen = FeedbackDetailViewController::initWithFeedback(thread);
    nav->pushViewController(screen, false);
    ui->pump(50);
    ASSERT_TRUE(ui->tap(screen->textField()));
    for (const char* key : {"h", "a", "o"})
        ASSERT_TRUE(ui->tapKeyboardKey(QString::fromLatin1(key)));
    ASSERT_TRUE(Keyboard::instance()->isVisible());
    const QRectF send = UIDriver::frameInWindow(screen->sendButton());
    ASSERT_LE(send.bottom(), window->widget()->height() - Keyboard::kHeight);  // lifted above it

    // The tap goes to a window point rather than the widget, so it reaches the button only where
    // the lifted layout put it.
    ASSERT_TRUE(ui->tapAt(send.center()));
    ASSERT_TRUE(ui->pumpUntil([&] { return requests(QStringLiteral("FB_Submit.ashx")).size() == 1; }));
    EXPECT_EQ(requests(QStringLiteral("FB_Submit.ashx"))[0].param(QStringLiteral("content")), QStringLiteral("hao"));
    ASSERT_TRUE(ui->pumpUntil([&] { return screen->textField()->text().isEmpty(); }));
    // The reply is stored after the thread's first record, then the keyboard hides and the bar
    // returns to inputFrame.
    EXPECT_EQ(FeedbackRecordDBManager().getAllRecordWith(thread.fbid).value(1).content, QStringLiteral("hao"));
    EXPECT_FALSE(Keyboard::instance()->isVisible());
    EXPECT_EQ(screen->inputBar()->frame(), screen->inputFrame());
}

// The form and the report send with the keyboard up too: their finish button is in the bar.
TEST_F(FeedbackScreenTest, FormAndReportSendWithTheKeyboardUp)
{
    // Types one key into the shown screen's input and sends with the bar's button.
    const auto sendTyped = [&](ViewController* screen, TextView* input, const QString& key, const QString& endpoint) {
        // An ASSERT ends only this lambda, which is why each call below is wrapped in
        // ASSERT_NO_FATAL_FAILURE so the test stops as well.
        ASSERT_TRUE(ui->tap(input));
        ASSERT_TRUE(ui->tapKeyboardKey(key));
        ASSERT_TRUE(Keyboard::instance()->isVisible());
        ASSERT_TRUE(ui->tap(screen->navigationItem()->rightBarButtonItem()->customView()));
        ASSERT_TRUE(ui->pumpUntil([&] { return requests(endpoint).size() == 1; }));
        EXPECT_EQ(requests(endpoint)[0].param(QStringLiteral("content")), key);
    };

    auto* form = new FeedBackAddViewController();
    show(form);
    ASSERT_NO_FATAL_FAILURE(sendTyped(form, form->textView(), QStringLiteral("a"), QStringLiteral("FB_Submit.ashx")));
    // The form shows an alert after sending; it is answered before the report screen is shown.
    ASSERT_TRUE(ui->pumpUntil([] { return !AlertView::visibleAlertViews().isEmpty(); }));
    answer(AlertView::visibleAlertViews().last());

    auto* report = new ErrorCorrectionViewController();
    show(report);
    ASSERT_NO_FATAL_FAILURE(
        sendTyped(report, report->content(), QStringLiteral("b"), QStringLiteral("UserFeedbackAdd.ashx")));
}

TEST_F(FeedbackScreenTest, KeyboardLiftsTheBarOnlyWhenThereIsRoom)
{
    auto* screen = FeedbackDetailViewController::initWithFeedback(Feedback());
    UIDriver& ui = show(screen);
    // rest is the bar's frame before the keyboard appears.
    const QRectF rest = screen->inputFrame();
    ASSERT_TRUE(ui.tap(screen->textField()));
    ui.pump(400);
    EXPECT_LT(screen->inputBar()->frame().y(), rest.y());
    // While the keyboard is up, the bubble table ends exactly where the bar starts; the
    // empty-keyword callback puts both back at their rest frames.
    EXPECT_DOUBLE_EQ(screen->bubbleTable()->frame().height(), screen->inputBar()->frame().y());
    screen->callBackWithKeyWord(QString());
    ui.pump(400);
    EXPECT_EQ(screen->inputBar()->frame(), rest);
    EXPECT_EQ(screen->bubbleTable()->frame(), screen->bubbleTableFrame());
}

TEST_F(FeedbackScreenTest, FormRefusesBlankSendsOnceSignsTheErrorTextAndStoresTheTypedText)
{
    auto* form = new FeedBackAddViewController();
    form->correctError = QStringLiteral("[线路1路]");
    UIDriver& ui = show(form);
    // Text of only spaces and a newline is refused with the empty-content alert, and no request is
    // sent.
    form->textView()->setText(QStringLiteral(" \n "));
    form->submitAction();
    ASSERT_NE(alertWith(QStringLiteral("内容不能为空")), nullptr);
    answer(alertWith(QStringLiteral("内容不能为空")));

    form->textView()->setText(QStringLiteral("站牌错了"));
    // The second call comes while the first is out, so only one request is posted; the paper folds
    // to zero height at once.
    form->submitAction();
    form->submitAction();
    EXPECT_DOUBLE_EQ(form->paper()->frame().height(), 0);
    ASSERT_TRUE(ui.pumpUntil([&] { return alertWith(QStringLiteral("提交成功")) != nullptr; }));
    const auto posts = requests(QStringLiteral("FB_Submit.ashx"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].verdict, QStringLiteral("ok"));
    // The posted content is the typed text with correctError appended, while the stored thread
    // keeps only the typed text and gets a non-zero fbid from the answer.
    EXPECT_EQ(posts[0].param(QStringLiteral("content")), QStringLiteral("站牌错了[线路1路]"));
    const auto stored = FeedbackDBManager().getAllRecord();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].content, QStringLiteral("站牌错了"));
    EXPECT_NE(stored[0].fbid, 0);
    answer(alertWith(QStringLiteral("提交成功")));
    ui.pump(400);
    // Answering the success alert pops the form.
    EXPECT_NE(nav->topViewController(), form);
}

TEST_F(FeedbackScreenTest, FormWithoutAThreadIdFailsAndStoresNothing)
{
    // The Failure fault makes the submission fail, so nothing is stored, the form stays on top
    // after the alert, its paper and text view go back to their constant heights, and it is no
    // longer submitting.
    fault(QStringLiteral("FB_Submit.ashx"), citysim::FaultKind::Failure);
    auto* form = new FeedBackAddViewController();
    UIDriver& ui = show(form);
    form->textView()->setText(QStringLiteral("站牌错了"));
    form->submitAction();
    ASSERT_TRUE(ui.pumpUntil([&] { return alertWith(QStringLiteral("提交失败")) != nullptr; }));
    EXPECT_TRUE(FeedbackDBManager().getAllRecord().isEmpty());
    answer(alertWith(QStringLiteral("提交失败")));
    ui.pump(600);
    EXPECT_EQ(nav->topViewController(), form);
    EXPECT_DOUBLE_EQ(form->paper()->frame().height(), FeedBackAddViewController::kPaperHeight);
    EXPECT_DOUBLE_EQ(form->textView()->frame().height(), FeedBackAddViewController::kTextViewHeightBack);
    EXPECT_FALSE(form->isSubmitting());
}

TEST_F(FeedbackScreenTest, FormGivenNoGoodThreadIdFailsStoresNothingAndKeepsTheText)
{
    auto* form = new FeedBackAddViewController();
    UIDriver& ui = show(form);
    // Each wrong fbid in an otherwise successful answer fails like a fault: nothing is stored, the
    // text stays, and the form remains on top for the next id.
    for (const char* id : kWrongIds) {
        answerWith(QStringLiteral("FB_Submit.ashx"), QByteArray(R"({"success":1,"result":{"fbid":)") + id + "}}");
        form->textView()->setText(QStringLiteral("站牌错了"));
        ASSERT_TRUE(ui.tap(form->navigationItem()->rightBarButtonItem()->customView())) << id;
        ASSERT_TRUE(ui.pumpUntil([&] { return alertWith(QStringLiteral("提交失败")) != nullptr; })) << id;
        EXPECT_TRUE(FeedbackDBManager().getAllRecord().isEmpty()) << id;
        EXPECT_EQ(form->textView()->text(), QStringLiteral("站牌错了")) << id;
        answer(alertWith(QStringLiteral("提交失败")));
        ui.pump(600);
        ASSERT_EQ(nav->topViewController(), form);
    }
}

TEST_F(FeedbackScreenTest, ErrorReportSendsWhiteSpaceAndCountsAnHttpErrorAsFailure)
{
    auto* report = new ErrorCorrectionViewController();
    UIDriver& ui = show(report);
    // Empty content is refused with an alert and the report stays on top.
    report->submit();
    ASSERT_NE(alertWith(QStringLiteral("内容不能为空")), nullptr);
    answer(alertWith(QStringLiteral("内容不能为空")));
    EXPECT_EQ(nav->topViewController(), report);

    // Unlike the form, the report sends whitespace-only content as it is, together with the fixed
    // platform id.
    report->content()->setText(QStringLiteral("  "));
    report->submit();
    ASSERT_TRUE(ui.pumpUntil([&] { return alertWith(QStringLiteral("提交成功")) != nullptr; }));
    const auto sent = requests(QStringLiteral("UserFeedbackAdd.ashx"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].param(QStringLiteral("content")), QStringLiteral("  "));
    EXPECT_EQ(sent[0].param(QStringLiteral("platformId")), QStringLiteral("PlatformType-Ios"));
    answer(alertWith(QStringLiteral("提交成功")));

    // An HTTP 500 counts as a failure, and answering its alert closes the report as success does.
    fault(QStringLiteral("UserFeedbackAdd.ashx"), citysim::FaultKind::Http500);
    auto* second = new ErrorCorrectionViewController();
    nav->pushViewController(second, false);
    ui.pump(50);
    second->content()->setText(QStringLiteral("错"));
    second->submit();
    ASSERT_TRUE(ui.pumpUntil([&] { return alertWith(QStringLiteral("提交失败")) != nullptr; }));
    answer(alertWith(QStringLiteral("提交失败")));
    ui.pump(400);
    EXPECT_NE(nav->topViewController(), second);
}

// A report or a reply lost on the way: the report says so and closes after the alert; the
// thread says nothing, drops its loading box and keeps the typed text for another try.
TEST_F(FeedbackScreenTest, ALostReportOrReplyFailsTheSubmission)
{
    // Truncated answers are set for both endpoints before either screen sends anything.
    const Feedback thread = storedThread();
    fault(QStringLiteral("UserFeedbackAdd.ashx"), citysim::FaultKind::Truncated);
    fault(QStringLiteral("FB_Submit.ashx"), citysim::FaultKind::Truncated);
    auto* report = new ErrorCorrectionViewController();
    nav->pushViewController(report, false);
    ui->pump(50);
    report->content()->setText(QStringLiteral("站名写错了"));
    BarButtonItem* finish = report->navigationItem()->rightBarButtonItem();
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(ui->tap(finish->customView()));
    ASSERT_TRUE(ui->pumpUntil([&] { return alertWith(QStringLiteral("提交失败")) != nullptr; }));
    // The report drops its loading box before showing the failure, and answering the alert closes
    // it.
    EXPECT_EQ(report->view()->viewWithTag(BaseViewController::kLoadingViewTag), nullptr);
    answer(alertWith(QStringLiteral("提交失败")));
    ui->pump(400);
    EXPECT_NE(nav->topViewController(), report);

    auto* screen = FeedbackDetailViewController::initWithFeedback(thread);
    nav->pushViewController(screen, false);
    ui->pump(50);
    ASSERT_TRUE(ui->tap(screen->textField()));
    ui->typeText(QStringLiteral("还在吗"));
    putKeyboardAway(screen);
    ASSERT_TRUE(ui->tap(screen->sendButton()));
    ASSERT_TRUE(ui->pumpUntil([&] { return requests(QStringLiteral("FB_Submit.ashx")).size() == 1; }));
    // The lost reply ends with the loading box removed, no alert, and the typed text kept, and the
    // next tap sends a second request.
    ASSERT_TRUE(
        ui->pumpUntil([&] { return screen->view()->viewWithTag(BaseViewController::kLoadingViewTag) == nullptr; }));
    EXPECT_TRUE(AlertView::visibleAlertViews().isEmpty());
    EXPECT_EQ(screen->textField()->text(), QStringLiteral("还在吗"));
    ASSERT_TRUE(ui->tap(screen->sendButton()));  // not held back by the lost one
    ASSERT_TRUE(ui->pumpUntil([&] { return requests(QStringLiteral("FB_Submit.ashx")).size() == 2; }));
}

class GalleryFeedback : public FeedbackScreenTest {};

TEST_F(GalleryFeedback, ListThreadFormAndReport)
{
    const Feedback thread = storedThread();
    // storedThread leaves the list on top, and pushing and popping a plain screen makes it appear
    // again with the stored thread.
    auto* list = qobject_cast<FeedBackViewController*>(nav->topViewController());
    nav->pushViewController(new ViewController(), false);
    nav->popViewControllerAnimated(false);
    ui->pump(300);
    ASSERT_EQ(list->tableview()->numberOfRowsInSection(0), 1);
    ui->saveScreenshot(QStringLiteral("feedback_list"));

    auto* chat = FeedbackDetailViewController::initWithFeedback(thread);
    nav->pushViewController(chat, false);
    ui->pump(50);
    chat->textField()->setText(QStringLiteral("周末的班次也会调整吗？"));
    // Sending a reply brings the thread to four bubbles, so the screenshot shows both sides.
    chat->addFeedbackAction();
    ASSERT_TRUE(ui->pumpUntil([&] { return chat->bubbleTable()->bubbles().size() == 4; }));
    ui->pump(300);
    ui->saveScreenshot(QStringLiteral("feedback_thread"));

    auto* form = new FeedBackAddViewController();
    nav->pushViewController(form, false);
    ui->pump(50);
    form->textView()->setText(QStringLiteral("希望增加夜班车的实时信息。"));
    ui->pump(100);
    ui->saveScreenshot(QStringLiteral("feedback_form"));

    auto* report = new ErrorCorrectionViewController();
    nav->pushViewController(report, false);
    ui->pump(50);
    report->content()->setText(QStringLiteral("3路“火车站”站的位置标错了，实际在广场东侧。"));
    ui->pump(100);
    ui->saveScreenshot(QStringLiteral("error_report"));
}

}  // namespace
