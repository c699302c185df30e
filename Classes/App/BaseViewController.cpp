#include "Classes/App/BaseViewController.h"

#include <QFile>

#include "Classes/App/CUIToolkit.h"
#include "Classes/App/ReplyCheck.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/TripleDES.h"
#include "Platform/Core/AppPaths.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/Net/HttpRequest.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"

BaseViewController::BaseViewController()
{
    setUpCurrentCity();
}

BaseViewController::~BaseViewController()
{
    baseNetworkUtils.reset();
    // The screen is going: its alerts go with it, and none may call back into it (a tag-99
    // alert would otherwise pop whatever screen is on top by then).
    const QList<QPointer<AlertView>> alerts = mBaseAlertView;
    mBaseAlertView.clear();
    for (const QPointer<AlertView>& alert : alerts) {
        if (!alert)
            continue;
        alert->setDelegate(nullptr);
        alert->dismissWithClickedButtonIndex(0, true);
    }
}

void BaseViewController::setUpCurrentCity()
{
    // A new installation has no local database yet, so no current city; the file is not made
    // here, so that the first screen waits for no file to be created.
    if (!QFile::exists(AppPaths::documentFile(QString::fromLatin1(BaseDatabaseUtils::kLocalDBName)))) {
        _currentAreaDetail.reset();
        return;
    }
    _currentAreaDetail = CurrenCityDBManager().getRecord();
}

void BaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(241, 241, 241));
    setUpCurrentCity();
    // The alert list is not emptied here: an alert recorded before the view loaded must still
    // be put away at teardown.
}

void BaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController())
        nav->navigationBar()->setBarTintColor(
            Color::fromQColor(CUIToolkit::hexColor(QString::fromLatin1(kBarTintHex))));
    selfNavigationBackItem();
}

void BaseViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (!isOffItsStack())
        return;
    _leaving = true;
    cancelPendingRequest();
}

bool BaseViewController::isOffItsStack() const
{
    for (const ViewController* c = this; c; c = c->parentViewController()) {
        if (auto* nav = qobject_cast<NavigationController*>(c->parentViewController()))
            return !nav->viewControllers().contains(c);
    }
    return false;
}

void BaseViewController::selfNavigationBackItem()
{
    setUpBarButtonWithType(BarButtonKindBack, &BaseViewController::vctrlBack);
    navigationItem()->setHidesBackButton(true);
}

void BaseViewController::vctrlBack()
{
    if (NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

// ---- navigation bar

Button* BaseViewController::makeBarButton(const QRectF& frame, const QString& normal, const QString& pressed,
                                          const BarAction& action)
{
    auto* button = new Button(frame);
    if (!normal.isEmpty())
        button->setImage(Image::named(normal));
    if (!pressed.isEmpty())
        button->setImage(Image::named(pressed), ControlStateHighlighted);
    button->addAction(
        ControlEventTouchUpInside, [action](Control*) { action(); }, this);
    return button;
}

void BaseViewController::setUpBarButtonWithType(int type, const BarAction& Action)
{
    const BarButtonImages images = barButtonImagesForKind(type);
    NavigationItem* item = navigationItem();
    if (!Action) {
        if (images.left)
            item->setLeftBarButtonItem(nullptr);
        else
            item->setRightBarButtonItem(nullptr);
        return;
    }
    if (images.left) {
        Button* button = makeBarButton(QRectF(0, 0, 26, 26), images.normal, images.pressed, Action);
        auto* left = BarButtonItem::initWithCustomView(button);
        // The back arrows are the screen's way back for the desktop's back keys and the edge drag.
        left->setBackItem(type == BarButtonKindBack || type == BarButtonKindBackBlue);
        item->setLeftBarButtonItem(left);
        return;
    }
    // A right button takes the size of its images (none for kind 14).
    const Image normal = images.normal.isEmpty() ? Image() : Image::named(images.normal);
    const Image pressed = images.pressed.isEmpty() ? Image() : Image::named(images.pressed);
    const QSizeF size(normal.isNull() ? 0 : normal.width(), pressed.isNull() ? 0 : pressed.height());
    Button* button = makeBarButton(QRectF(QPointF(0, 0), size), images.normal, images.pressed, Action);
    item->setRightBarButtonItem(BarButtonItem::initWithCustomView(button));
}

void BaseViewController::setUpBarButtonWithType(int type, const BarAction& leftAction, const BarAction& rightAction)
{
    if (type != BarButtonKindSettingAndCollect || !leftAction || !rightAction)
        return;
    Button* setting = makeBarButton(QRectF(5, 0, 26, 26), QStringLiteral("icon_setting_n.png"),
                                    QStringLiteral("icon_setting_p.png"), leftAction);
    Button* collect
        = makeBarButton(QRectF(5, 0, 26, 26), QStringLiteral("icon_collection_n.png"), QString(), rightAction);
    collect->setImage(Image::named(QStringLiteral("icon_bus_collection_p.png")), ControlStateSelected);
    collect->setTag(kCollectButtonTag);
    navigationItem()->setRightBarButtonItems(
        {BarButtonItem::initWithCustomView(setting), BarButtonItem::initWithCustomView(collect)});
}

void BaseViewController::changeCollectImg(bool selected)
{
    for (BarButtonItem* item : navigationItem()->rightBarButtonItems()) {
        View* custom = item ? item->customView() : nullptr;
        if (auto* button = custom ? dynamic_cast<Button*>(custom->viewWithTag(kCollectButtonTag)) : nullptr) {
            button->setSelected(selected);
            // Its star says what a press does; set here so that a listening reader hears it change.
            button->setAccessibilityLabel(selected ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
        }
    }
}

void BaseViewController::initRightUIBarButtonItemWithButton(BarButtonItem* item, bool SetUpLoadingView)
{
    QList<BarButtonItem*> items;
    if (item)
        items.append(item);
    if (!SetUpLoadingView) {
        auto* indicator = new ActivityIndicator(ActivityIndicatorStyle::White);
        indicator->setFrame(QRectF(0, 0, 20, 20));
        indicator->setHidesWhenStopped(true);
        activityIndicator = indicator;
        items.append(BarButtonItem::initWithCustomView(indicator));
    }
    navigationItem()->setRightBarButtonItems(items);
}

// ---- the request to the city server

void BaseViewController::cancelPendingRequest()
{
    if (baseNetworkUtils)
        baseNetworkUtils->cancelRequest();
    baseNetworkUtils.reset();
    ++_requestNumber;
}

void BaseViewController::startNetWorkWithUrl(const QUrl& url, const NetworkUtils::Action& finishAction)
{
    if (_leaving)
        return;
    cancelPendingRequest();
    const quint64 number = _requestNumber;

    const QString credential
        = _currentAreaDetail ? TripleDES::tripleDES(_currentAreaDetail->api.auth, TripleDES::Decrypt) : QString();
    if (credential.isEmpty() || !HttpRequest::isSafeHeaderText(credential.toUtf8())) {
        // No city, or a credential that does not decipher (or deciphers to a line break or a
        // NUL, which would end the header): the server would refuse the request, and an empty
        // or broken credential must not travel. Fail the way a lost request does.
        QPointer<BaseViewController> self(this);
        Dispatch::toMainThread(this, [self, number, url]() {
            if (self && self->_requestNumber == number)
                self->failQuietly(url);
        });
        return;
    }

    baseNetworkUtils = std::make_unique<NetworkUtils>();
    baseNetworkUtils->requestWithUrl(url, finishAction,
                                     NetworkUtils::action(this, &BaseViewController::netWorkRequestFail), this, nullptr,
                                     QStringLiteral("Basic %1").arg(credential));
}

bool BaseViewController::isRequestOut() const
{
    return baseNetworkUtils && baseNetworkUtils->isRequestOut();
}

void BaseViewController::failQuietly(const QUrl& url)
{
    NetworkRequest request;
    request.url = url;
    request.failed = true;
    request.errorString = QStringLiteral("no city credential");
    netWorkRequestFail(request);
}

void BaseViewController::netWorkRequestFail(const NetworkRequest&)
{
    // The network-activity indicator is not put away here: it is held by the requests that
    // show it, and one failure must not hide another request still running.
    stopLoadingView();
}

bool BaseViewController::baseNetWorkFinishSuccess(const NetworkRequest& request)
{
    return baseNetWorkFinishSuccessIsAlertMessgae(request, false, QString());
}

bool BaseViewController::baseNetWorkFinishSuccess(const NetworkRequest& request, bool isAlert)
{
    return baseNetWorkFinishSuccessIsAlertMessgae(request, isAlert, QString());
}

bool BaseViewController::baseNetWorkFinishSuccessIsAlertMessgae(const NetworkRequest& request, bool, const QString&)
{
    stopLoadingView();
    const std::optional<QJsonObject> reply = ReplyCheck::replyObject(request);
    return reply && ReplyCheck::isSuccess(*reply);
}

std::optional<QJsonObject> BaseViewController::checkedReply(const NetworkRequest& request)
{
    stopLoadingView();
    std::optional<QJsonObject> reply = ReplyCheck::replyObject(request);
    if (!reply || !ReplyCheck::isSuccess(*reply))
        return std::nullopt;
    return reply;
}

std::optional<LineReplyReader::Reply> BaseViewController::checkedLineReply(const NetworkRequest& request)
{
    stopLoadingView();
    std::optional<LineReplyReader::Reply> reply = ReplyCheck::lineReplyObject(request);
    if (!reply || !ReplyCheck::isSuccess(reply->reply))
        return std::nullopt;
    return reply;
}

// ---- the loading box

void BaseViewController::setUpLoadingViewWithText(const QString& text)
{
    View* root = view();
    if (root->viewWithTag(kLoadingViewTag))
        return;
    auto* box = new View(root->bounds());
    box->setTag(kLoadingViewTag);
    box->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);

    const double bar = Screen::statusBarHeight() + Screen::navigationBarHeight();
    auto* frame = new ImageView(QRectF((root->width() - 100) / 2, (root->height() - bar - 100) / 2, 100, 100));
    frame->setImage(Image::named(QStringLiteral("loading_view")).stretchableImageWithLeftCapWidth(1, 1));
    box->addSubview(frame);

    auto* label = new Label();
    label->setText(text.isNull() ? AppResources::localizedString(QStringLiteral("Loading")) : text);
    label->setTextColor(Color::whiteColor());
    label->setBackgroundColor(Color::clearColor());
    label->sizeToFit();
    const double top = (100 - label->height() - 15 - 32) / 2;
    label->setFrame(QRectF((100 - label->width()) / 2, top + 32 + 15, label->width(), label->height()));
    frame->addSubview(label);

    auto* indicator = new ActivityIndicator(ActivityIndicatorStyle::WhiteLarge);
    indicator->setFrame(QRectF(34, top, 32, 32));
    frame->addSubview(indicator);
    activityIndicator = indicator;

    root->addSubview(box);
}

void BaseViewController::stopLoadingView()
{
    if (activityIndicator)
        activityIndicator->stopAnimating();
    if (!isViewLoaded())
        return;
    if (View* box = view()->viewWithTag(kLoadingViewTag)) {
        box->removeFromSuperview();
        box->deleteLater();
    }
}

// ---- alerts

void BaseViewController::recordAlert(AlertView* alert)
{
    if (alert && !mBaseAlertView.contains(alert))
        mBaseAlertView.append(alert);
}

void BaseViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int)
{
    if (!alertView || (alertView->tag() != kPopAlertTag && alertView->tag() != kPopAlertTagLong))
        return;
    NavigationController* nav = navigationController();
    if (!nav)
        return;
    // Only while this screen (or the screen it is part of) is on top: a screen already on
    // its way out must not take the one below with it.
    ViewController* top = nav->topViewController();
    for (ViewController* c = this; c; c = c->parentViewController()) {
        if (c == top) {
            nav->popViewControllerAnimated(true);
            return;
        }
    }
}
