/*
 * Runs the feedback form. The finish button checks the text, posts it as a new thread and
 * collapses the sheet while the request runs. The server's answer picks one of two alerts. A
 * success alert comes with storing the thread locally under its server id and clearing the text. A
 * failure alert leaves the text in place. Dismissing either alert slides the sheet back out, and
 * after success the screen also pops. The isSubmit flag is held from submitAction until a reply
 * handler runs, and it blocks a second post in between.
 */
#include "Classes/Services/FeedBackAddViewController.h"

#include "Classes/App/CommonUtils.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/Data/DB/FeedbackDBManager.h"
#include "Classes/Data/Json.h"
#include "Classes/Services/ServiceRequests.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextView.h"

namespace {

// Tags that let alertViewClickedButtonAtIndex tell the success alert from the failure alert.
constexpr int kSuccessTag = 1;
constexpr int kFailTag = 2;

// The id of the opened thread; 0 for a reply that is not a plain success or gives no id.
int fbidOf(const NetworkRequest& request)
{
    // Any status of 400 or more counts as failure, even if the body carries an id.
    if (request.statusCode >= 400)
        return 0;
    const std::optional<QJsonObject> reply = Json::parseObject(request.responseData);
    if (!reply)
        return 0;
    return Json::idValue(Json::object(*reply, QLatin1StringView("result")), QLatin1StringView("fbid"));
}

}  // namespace

void FeedBackAddViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setUpViews();
}

void FeedBackAddViewController::setUpViews()
{
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("意见反馈"));
    setUpBarButtonWithType(BarButtonKindFinish, &FeedBackAddViewController::submitAction);
    const double width = view()->bounds().width();
    const double height = view()->bounds().height();
    _scrollView = new ScrollView(view()->bounds());
    _scrollView->setBackgroundColor(Color::white(241.0 / 255.0));
    // One point taller than the view, so the content can always be dragged and scrollViewDidScroll
    // fires even when everything fits.
    _scrollView->setContentSize(QSizeF(width, height + 1));
    _scrollView->setDelegate(this);
    view()->addSubview(_scrollView);

    auto* box = new ImageView(QRectF(10, 18.5, width - 20, 16));
    box->setImage(Image::named(QStringLiteral("feedback_box.png")));
    _paper = new ImageView(QRectF(14.25, 22.5, width - 28.5, kPaperHeight));
    _paper->setImage(Image::named(QStringLiteral("feedback_paper.png")));
    _paper->setTag(kPaperTag);
    _textView = new TextView(QRectF(24.25, 32.5, width - 48.5, kTextViewHeight));
    _textView->setFont(Font::systemFontOfSize(17));
    _textView->setBackgroundColor(Color::clearColor());
    _textView->setTag(kTextViewTag);
    // The sheet slides out of the box: the box is drawn over the sheet's top edge.
    _scrollView->addSubview(_paper);
    _scrollView->addSubview(_textView);
    _scrollView->addSubview(box);
}

void FeedBackAddViewController::scrollViewDidScroll(ScrollView*)
{
    // Any drag puts the keyboard away.
    _textView->resignFirstResponder();
}

void FeedBackAddViewController::submitAction()
{
    // A tap while a post is in flight is ignored; finishSubmit or netWorkRequestFail lowers the
    // flag again.
    if (isSubmit)
        return;
    view()->endEditing(true);
    // Text of only spaces or line breaks counts as empty: the alert shows and nothing is sent or
    // animated.
    if (_textView->text().trimmed().isEmpty()) {
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("ContentEmpty")));
        return;
    }
    // Raised before submit, so the flag is already up when the request starts.
    isSubmit = true;
    submit();
    submitAnimation();
}

void FeedBackAddViewController::submit()
{
    const int startRecordId = int(UserDefaults::standard().integerForKey(QStringLiteral("startRecordId")));
    const QString typed = _textView->text();
    _submitRequest = std::make_unique<NetworkUtils>();
    // Posts form kind 1 with the stored startRecordId. correctError is appended only to the text
    // that is sent; the local copy in _feedback keeps just what the rider typed.
    _submitRequest->postWithUrl(
        QUrl(ServiceRequests::feedbackSubmitUrl(ServerAddress::configServerBase())),
        NetworkUtils::action(this, &FeedBackAddViewController::finishSubmit),
        NetworkUtils::action(this, &FeedBackAddViewController::netWorkRequestFail), this,
        ServiceRequests::feedbackSubmitForm(1, startRecordId, typed + correctError, ServiceRequests::salt()), nullptr);
    setUpLoadingViewWithText(QStringLiteral("正在提交"));
    // The thread is built now but saved only once finishSubmit gets an id from the server.
    _feedback = Feedback();
    _feedback.content = typed;
    _feedback.recordTime = CommonUtils::currentTimeText();
}

void FeedBackAddViewController::submitAnimation()
{
    // The weak pointer makes the animation block do nothing if the screen is gone before it runs.
    QPointer<FeedBackAddViewController> self(this);
    View::animateWithDuration(0.5, [self] {
        if (!self)
            return;
        QRectF paper = self->_paper->frame();
        paper.setHeight(0);
        self->_paper->setFrame(paper);
        QRectF text = self->_textView->frame();
        text.setHeight(0);
        self->_textView->setFrame(text);
    });
}

void FeedBackAddViewController::reSubmitAnimation()
{
    QPointer<FeedBackAddViewController> self(this);
    View::animateWithDuration(0.5, [self] {
        if (!self)
            return;
        QRectF paper = self->_paper->frame();
        // Restores the sheet to its full height, but the text view to kTextViewHeightBack, 1.5
        // points taller than its starting 160.
        paper.setHeight(kPaperHeight);
        self->_paper->setFrame(paper);
        QRectF text = self->_textView->frame();
        text.setHeight(kTextViewHeightBack);
        self->_textView->setFrame(text);
    });
}

void FeedBackAddViewController::finishSubmit(const NetworkRequest& request)
{
    stopLoadingView();
    const int fbid = fbidOf(request);
    if (fbid != 0) {
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("SubmitSuccess")),
                                              kSuccessTag);
        _feedback.fbid = fbid;
        // Stored with the server's id so the thread list and the thread's chat can match its
        // replies.
        FeedbackDBManager().saveFeedback(_feedback);
        _textView->setText(QString());
    } else {
        // The rider's text stays for the next try.
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("SubmitFail")),
                                              kFailTag);
    }
    // Lowered on both branches, so the rider can send again after either alert.
    isSubmit = false;
}

void FeedBackAddViewController::netWorkRequestFail(const NetworkRequest& request)
{
    BaseTitleClickableViewController::netWorkRequestFail(request);
    // The same failure alert as a rejected reply, so the sheet also returns when it is dismissed.
    DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("SubmitFail")), kFailTag);
    isSubmit = false;
}

void FeedBackAddViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    BaseTitleClickableViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    if (alertView->tag() == kSuccessTag) {
        reSubmitAnimation();
        // Only the success alert leaves the form; after a failure the rider stays on it with the
        // text intact.
        if (NavigationController* nav = navigationController())
            nav->popViewControllerAnimated(true);
    } else if (alertView->tag() == kFailTag) {
        reSubmitAnimation();
    }
}
