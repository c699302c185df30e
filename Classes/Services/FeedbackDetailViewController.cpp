/*
 * Shows one thread as a chat and lets the rider append replies. setUpData turns the thread and its
 * stored replies into bubbles, which the table reads through rowsForBubbleTable and
 * bubbleTableViewDataForRow. Sending posts the reply. Once the server returns its id, the reply is
 * stored with any news the server sends and the bubbles are rebuilt. Refresh asks for replies
 * older than the smallest stored id. Keyboard observers move the input bar and shrink the table,
 * while isSubmit and isRresh each keep one request of their kind in flight.
 */
#include "Classes/Services/FeedbackDetailViewController.h"

#include "Classes/App/CommonUtils.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/Data/DB/FeedbackRecordDBManager.h"
#include "Classes/Data/Json.h"
#include "Classes/Services/FeedbackRules.h"
#include "Classes/Services/ServiceRequests.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TextField.h"

namespace {

// Height of the input bar at the bottom; the bubble table takes the rest, so on a view 568 high
// the table spans 0 to 518.
constexpr double kInputHeight = 50;
// Tag set on every failure alert this screen shows.
constexpr int kSubmitFailTag = 1;

// The rider's id as stored under "UserId", sent with the refresh request.
int userId()
{
    return int(UserDefaults::standard().integerForKey(QStringLiteral("UserId")));
}

}  // namespace

// Sets _feedback before viewDidLoad runs, because setUpData and every request need the thread's
// content and fbid.
FeedbackDetailViewController* FeedbackDetailViewController::initWithFeedback(const Feedback& feedback)
{
    auto* screen = new FeedbackDetailViewController();
    screen->_feedback = feedback;
    return screen;
}

FeedbackDetailViewController::~FeedbackDetailViewController()
{
    // Disconnects both keyboard observers so they stop reaching a destroyed screen.
    Keyboard::removeObserver(_showObserver);
    Keyboard::removeObserver(_hideObserver);
}

void FeedbackDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Data before views: setUpViews ends with reloadData, which reads _bubbleData.
    setUpData();
    setUpViews();
    setUpBarButtonWithType(BarButtonKindRefresh, &FeedbackDetailViewController::refreshUnloadList);
    // The observers hold a weak pointer, so a notification after destruction does nothing.
    QPointer<FeedbackDetailViewController> self(this);
    _showObserver = Keyboard::addWillShowObserver(this, [self](const KeyboardInfo& info) {
        if (self)
            self->keyboardWillShow(info);
    });
    _hideObserver = Keyboard::addWillHideObserver(this, [self](const KeyboardInfo& info) {
        if (self)
            self->keyboardWillHide(info);
    });
    setTitle(QStringLiteral("反馈详情"));
}

void FeedbackDetailViewController::setUpData()
{
    _bubbleData = FeedbackRules::bubbleData(_feedback, FeedbackRecordDBManager().getAllRecordWith(_feedback.fbid));
}

void FeedbackDetailViewController::setUpViews()
{
    const double W = view()->bounds().width();
    const double H = view()->bounds().height();
    // The bar's resting frame, kept so returnUIViewFrame can put it back after the keyboard goes.
    _inputFrame = QRectF(0, H - kInputHeight, W, kInputHeight);
    _inputBar = new ImageView(_inputFrame);
    _inputBar->setImage(Image::named(QStringLiteral("bg_feedback_input.png")).stretchableImageWithLeftCapWidth(1, 1));
    _inputBar->setUserInteractionEnabled(true);
    _inputBar->setTag(kInputBarTag);

    auto* fieldBackground = new ImageView(QRectF(10, 10, 240, 30));
    fieldBackground->setImage(Image::named(QStringLiteral("input_bg.png")).stretchableImageWithLeftCapWidth(5, 5));
    _inputBar->addSubview(fieldBackground);
    _textField = new TextField(QRectF(10, 10, 240, 30));
    _textField->setBackgroundColor(Color::clearColor());
    _textField->setTag(kTextFieldTag);
    // It shows no placeholder; a screen reader still says what it is for.
    _textField->setAccessibilityLabel(QStringLiteral("输入回复"));
    _textField->addTarget(this, &FeedbackDetailViewController::textChanged, ControlEventEditingChanged);
    _inputBar->addSubview(_textField);

    // The button fills what is left right of the field: on a view 320 wide it is 320 - 240 - 30 =
    // 50 wide.
    _sendButton = new Button(QRectF(260, 10, W - 240 - 30, 30));
    _sendButton->setTag(kSendButtonTag);
    _sendButton->setTitle(QStringLiteral("发送"));
    _sendButton->titleLabel()->setFont(Font::systemFontOfSize(14));
    _sendButton->setTitleColor(Color::white(1.0));
    _sendButton->setTitleColor(Color::white(0.85), ControlStateSelected);
    _sendButton->setBackgroundImage(Image::named(QStringLiteral("icon_feedback_send_btn.png")));
    _sendButton->setBackgroundImage(Image::named(QStringLiteral("icon_feedback_send_btn_selected.png")),
                                    ControlStateSelected);
    _sendButton->addTarget(this, &FeedbackDetailViewController::addFeedbackAction, ControlEventTouchUpInside);
    _inputBar->addSubview(_sendButton);
    // Send starts disabled because the field starts empty.
    setSendEnabled(false);

    _bubbleTableFrame = QRectF(0, 0, W, H - kInputHeight);
    _bubbleTable = new BubbleTableView(_bubbleTableFrame);
    _bubbleTable->setBubbleDataSource(this);
    _bubbleTable->setBubbleDelegate(this);
    view()->addSubview(_bubbleTable);
    view()->addSubview(_inputBar);
    _bubbleTable->reloadData();
}

void FeedbackDetailViewController::setSendEnabled(bool enabled)
{
    // The selected state serves as the disabled look (dimmer title, selected image), while
    // switching off interaction keeps taps from reaching addFeedbackAction.
    _sendButton->setSelected(!enabled);
    _sendButton->setUserInteractionEnabled(enabled);
}

void FeedbackDetailViewController::textChanged()
{
    // Any non-empty text enables it, spaces included.
    setSendEnabled(FeedbackRules::sendButtonEnabled(_textField->text()));
}

void FeedbackDetailViewController::keyboardWillShow(const KeyboardInfo& info)
{
    // Kept so ResizeForKeyBoard can place the bar above it.
    keyboardH = info.height;
    ResizeForKeyBoard();
}

void FeedbackDetailViewController::keyboardWillHide(const KeyboardInfo&)
{
    keyboardH = 0;
    returnUIViewFrame();
}

void FeedbackDetailViewController::ResizeForKeyBoard()
{
    // Example: a view 568 high and a keyboard 216 high give y = 568 - 50 - 216 = 302, so the bar
    // moves to 302 and the table shrinks to 302 high. With no y, meaning no room left, nothing
    // moves.
    const std::optional<int> y = FeedbackRules::inputBarYAboveKeyboard(view()->bounds().height(), keyboardH);
    if (!y)
        return;
    const double width = view()->bounds().width();
    QPointer<FeedbackDetailViewController> self(this);
    View::animateWithDuration(0.3, [self, y, width] {
        if (!self)
            return;
        self->_inputBar->setFrame(QRectF(0, *y, self->_inputBar->frame().width(), self->_inputBar->frame().height()));
        self->_bubbleTable->setFrame(QRectF(0, 0, width, *y));
    });
}

void FeedbackDetailViewController::returnUIViewFrame()
{
    QPointer<FeedbackDetailViewController> self(this);
    View::animateWithDuration(0.3, [self] {
        if (!self)
            return;
        // Both frames go back to the ones stored in setUpViews, whatever the keyboard did.
        self->_inputBar->setFrame(self->_inputFrame);
        self->_bubbleTable->setFrame(self->_bubbleTableFrame);
    });
}

// The keyword is ignored. It puts the keyboard away and restores the layout, both when the bubbles
// scroll and after a reply is sent.
void FeedbackDetailViewController::callBackWithKeyWord(const QString&)
{
    _textField->resignFirstResponder();
    returnUIViewFrame();
}

void FeedbackDetailViewController::addFeedbackAction()
{
    // A second tap during a post is ignored, although the send button itself stays enabled.
    if (isSubmit)
        return;
    isSubmit = true;
    // Read once, so the text sent and the text stored later match even if the field changes
    // meanwhile.
    const QString content = _textField->text();
    _submitRequest = std::make_unique<NetworkUtils>();
    // Form kind 2 attaches the reply to this thread by its fbid.
    _submitRequest->postWithUrl(
        QUrl(ServiceRequests::feedbackSubmitUrl(ServerAddress::configServerBase())),
        NetworkUtils::action(this, &FeedbackDetailViewController::finishSubmit),
        NetworkUtils::action(this, &FeedbackDetailViewController::netWorkRequestFail), this,
        ServiceRequests::feedbackSubmitForm(2, _feedback.fbid, content, ServiceRequests::salt()), nullptr);
    setUpLoadingViewWithText(QStringLiteral("正在提交"));
    // Prepared as the rider's own reply (isself 1), but stored only after finishSubmit gets the
    // server's id.
    _unloadFeedback = UnloadFeedback();
    _unloadFeedback.isself = 1;
    _unloadFeedback.content = content;
    _unloadFeedback.recordTime = CommonUtils::currentTimeText();
}

void FeedbackDetailViewController::finishSubmit(const NetworkRequest& request)
{
    // Lowered first so every return path below leaves sending possible again.
    isSubmit = false;
    stopLoadingView();
    const QString submitFail = AppResources::localizedString(QStringLiteral("SubmitFail"));
    const FeedbackRules::ReplyResult result = FeedbackRules::readReplyResult(
        request.statusCode >= 400 ? std::nullopt : Json::parseObject(request.responseData));
    if (!result.accepted) {
        DialogUtils::createDialogWithDelegate(this, submitFail, kSubmitFailTag);
        return;
    }
    const FeedbackRecordDBManager replies;
    _unloadFeedback._id = result.curAppendId;
    if (!replies.saveunloadFeedback(_unloadFeedback, _feedback.fbid)) {
        // Not stored (the id is another reply's): the rider's text stays in the field, as after
        // any failed send, rather than vanish as if it had been sent.
        DialogUtils::createDialogWithDelegate(this, submitFail, kSubmitFailTag);
        return;
    }
    // Return values are ignored here, so a news item that cannot be stored is skipped without an
    // alert.
    for (const UnloadFeedback& news : result.newReplies)
        replies.saveunloadFeedback(news, _feedback.fbid);
    // One answer, one alert: a list of thousands of replies without an id would otherwise stack
    // an alert for each and hold the screen.
    if (result.someRefused)
        DialogUtils::createDialogWithDelegate(this, submitFail, kSubmitFailTag);
    // Rebuilt from the database so the new replies take their place in id order.
    setUpData();
    _bubbleTable->reloadData();
    callBackWithKeyWord(QString());
    // The field is cleared only on this success path; every failure keeps the rider's text.
    _textField->setText(QString());
    setSendEnabled(false);
}

void FeedbackDetailViewController::failSubmit()
{
    BaseViewController::netWorkRequestFail(NetworkRequest());
}

void FeedbackDetailViewController::netWorkRequestFail(const NetworkRequest&)
{
    // No alert here, unlike a rejected reply; the typed text stays.
    failSubmit();
    isSubmit = false;
}

void FeedbackDetailViewController::refreshUnloadList()
{
    // A second refresh while one is in flight is ignored.
    if (isRresh)
        return;
    isRresh = true;
    // The smallest stored reply id, or 0 when the thread has none, tells the server where older
    // replies begin.
    const int minId = FeedbackRules::getMinimumId(FeedbackRecordDBManager().getAllRecordWith(_feedback.fbid));
    const QString url = ServiceRequests::feedbackSingleUrl(ServerAddress::configServerBase(), userId(), _feedback.fbid,
                                                           minId, ServiceRequests::salt());
    // A request still held is cancelled before it is replaced.
    if (_olderRequest)
        _olderRequest->cancelRequest();
    _olderRequest = std::make_unique<NetworkUtils>();
    _olderRequest->requestWithUrl(
        QUrl(url, QUrl::StrictMode),
        NetworkUtils::action(this, &FeedbackDetailViewController::didFinishGetSingleUnloadlist),
        NetworkUtils::action(this, &FeedbackDetailViewController::didFailGetSingleUnloadlist), this);
}

void FeedbackDetailViewController::didFinishGetSingleUnloadlist(const NetworkRequest& request)
{
    // Lowered first so refresh works again whatever the answer holds.
    isRresh = false;
    const std::optional<QJsonObject> reply = Json::parseObject(request.responseData);
    // A body that does not parse gives an empty list and so the same alert as a page with nothing
    // older.
    QList<UnloadFeedback> older
        = reply ? Json::records<UnloadFeedback>(*reply, QLatin1StringView("result")) : QList<UnloadFeedback>();
    // A reply without an id is none: a page of nothing else has nothing older.
    older.removeIf([](const UnloadFeedback& item) { return item._id <= 0; });
    if (older.isEmpty()) {
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("没有更早的反馈."));
        return;
    }
    const FeedbackRecordDBManager replies;
    // Each older reply is stored under this thread, then the bubbles are rebuilt from the
    // database.
    for (const UnloadFeedback& item : older)
        replies.saveunloadFeedback(item, _feedback.fbid);
    setUpData();
    _bubbleTable->reloadData();
}

void FeedbackDetailViewController::didFailGetSingleUnloadlist(const NetworkRequest& request)
{
    isRresh = false;
    // The base handler deals with the failure; no alert of this screen's own.
    BaseViewController::netWorkRequestFail(request);
}
