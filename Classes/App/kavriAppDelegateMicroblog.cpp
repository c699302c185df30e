// The microblog client's log-in and its requests' answers, as the share screen needs them.

#include "Classes/App/MicroblogAuthStore.h"
#include "Classes/App/MicroblogShareScreen.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Widget/DialogUtils.h"

namespace {
// The four request paths are matched as suffixes of the answer's address, so whatever host or
// prefix comes before them, the same branch is chosen.
const QString kShowUser = QStringLiteral("users/show.json");
const QString kUserTimeline = QStringLiteral("statuses/user_timeline.json");
const QString kUpdate = QStringLiteral("statuses/update.json");
const QString kUpload = QStringLiteral("statuses/upload.json");
// Tags handed to the share dialogs: 0 marks a failed share, 1 a successful one.
constexpr int kShareFailedTag = 0;
constexpr int kShareSucceededTag = 1;
}  // namespace

MicroblogClient* kavriAppDelegate::sinaweibo() const
{
    // With no client set, one function-local default client is returned, so callers never get
    // null; delegates and auth data then go to that placeholder.
    static MicroblogClient absent;
    return _sinaweibo ? _sinaweibo.get() : &absent;
}

void kavriAppDelegate::setSinaweibo(std::unique_ptr<MicroblogClient> client)
{
    _sinaweibo = std::move(client);
}

void kavriAppDelegate::setSinaweiboDelegate(MicroblogClientDelegate* delegate)
{
    sinaweibo()->setDelegate(delegate);
}

// The client's token, expiry, user id and refresh token go into the store as one record.
void kavriAppDelegate::storeAuthData()
{
    const MicroblogClient* client = sinaweibo();
    MicroblogAuthStore::store(
        {client->accessToken(), client->expirationDate(), client->userID(), client->refreshToken()});
}

void kavriAppDelegate::removeAuthData()
{
    MicroblogAuthStore::remove();
}

void kavriAppDelegate::microblogDidLogIn(MicroblogClient*)
{
    // The share screen is reached through a guarded pointer and only refreshed while it still
    // exists as that screen type; the auth data is stored either way.
    if (auto* screen = dynamic_cast<MicroblogShareScreen*>(_sinaWeiboShareViewController.data()))
        screen->setButtons();
    storeAuthData();
}

void kavriAppDelegate::microblogDidLogOut(MicroblogClient*)
{
    removeAuthData();
}

// An invalid or expired token is handled like a log-out: the stored auth data is removed.
void kavriAppDelegate::microblogAccessTokenInvalidOrExpired(MicroblogClient*, const QString&)
{
    removeAuthData();
}

void kavriAppDelegate::requestDidFinishWithResult(const QString& url, const QVariant& result)
{
    // A result of the wrong kind counts as none: it never replaces what is kept.
    const QVariantMap answer = result.toMap();
    // Only the user branch checks the kind directly; for the timeline, a non-map result yields an
    // empty map whose missing "statuses" fails the list check.
    const bool isMap = result.typeId() == QMetaType::QVariantMap;
    if (url.endsWith(kShowUser)) {
        if (isMap)
            _userInfo = answer;
    } else if (url.endsWith(kUserTimeline)) {
        const QVariant statuses = answer.value(QStringLiteral("statuses"));
        if (statuses.typeId() == QMetaType::QVariantList)
            _statuses = statuses.toList();
    } else if (url.endsWith(kUpdate)) {
        // An update answer without a "text" field counts as a failed share; a successful one also
        // takes the share screen out of its sharing state.
        if (!answer.contains(QStringLiteral("text"))) {
            DialogUtils::createDialogWithDelegate(nullptr, QStringLiteral("新浪微博分享失败"), kShareFailedTag);
            return;
        }
        DialogUtils::createDialogWithDelegate(nullptr, QStringLiteral("新浪微博分享成功"), kShareSucceededTag);
        if (auto* screen = dynamic_cast<MicroblogShareScreen*>(_sinaWeiboShareViewController.data()))
            screen->setSharingWeibo(false);
    } else if (url.endsWith(kUpload)) {
        // Any upload answer that arrives here is reported as a successful share, whatever it
        // holds.
        DialogUtils::createDialogWithDelegate(nullptr, QStringLiteral("新浪微博分享成功"), kShareSucceededTag);
    }
}

void kavriAppDelegate::requestDidFail(const QString& url, const QString&)
{
    // The service's error text is not shown: it may carry the request, and with it the token.
    if (url.endsWith(kShowUser)) {
        // A failed user or timeline request drops what was kept, unlike a result of the wrong
        // kind, which leaves it.
        _userInfo.clear();
    } else if (url.endsWith(kUserTimeline)) {
        _statuses.clear();
    } else if (url.endsWith(kUpdate)) {
        DialogUtils::createDialogWithDelegate(
            nullptr, QStringLiteral("Post status \"%1\" failed!").arg(QStringLiteral("发表微博失败")));
    } else if (url.endsWith(kUpload)) {
        DialogUtils::createDialogWithDelegate(nullptr, QStringLiteral("发表微博失败"));
    }
}
