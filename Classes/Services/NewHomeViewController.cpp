/*
 * Builds the start screen: a favourites button, a paged scroll view of tiles, a bottom bar naming
 * the nearest station and a right bar item with the city name. refreshUI replaces all of that with
 * a web page when the stored city record has a non-empty wap address. All tiles and the bottom bar
 * share one tap handler, onTapEvent, which tells them apart by view tag and finds a tile in
 * _arrayCell by page and index. Nearby-station lookups are numbered, so only the newest reply
 * reaches the label. The screen registers as the app delegate's location and city listener, and
 * the destructor clears those slots only while they still point here.
 */
#include "Classes/Services/NewHomeViewController.h"

#include "Classes/App/CommonUtils.h"
#include "Classes/App/ScreenMakers.h"
#include "Classes/App/UrlSchemeRules.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Services/TileHomeRules.h"
#include "Classes/Services/WebViewController.h"
#include "Classes/Widget/DialogUtils.h"
#include "Classes/Widget/LayoutUtil.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/NotificationCenter.h"
#include "Platform/Core/UrlOpener.h"
#include "Platform/Share/AnalyticsClient.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageLoader.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {
// Set as the title in viewDidLoad.
const QString kAppDisplayName = QStringLiteral("嵘洲公交");
// Looks a plain ASCII key such as "telCall" up in the app's string resources.
QString localized(const char* key)
{
    return AppResources::localizedString(QString::fromLatin1(key));
}
}  // namespace

// The button and the bottom bar are built before refreshUI because refreshUI starts the
// nearest-station lookup, and its reply writes to _labelNearby and _bottomView without checking
// them.
NewHomeViewController::NewHomeViewController()
{
    initBtns();
    initLocationLayout();
    refreshUI();
}

// Removes both notification observers added in viewDidLoad. A listener slot that another object
// has taken since is left alone.
NewHomeViewController::~NewHomeViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate()) {
        if (app->locationUpdateCallbackDelegate.get() == this)
            app->locationUpdateCallbackDelegate = nullptr;
        if (app->updateCurrentCityDelegate.get() == this)
            app->updateCurrentCityDelegate = nullptr;
    }
}

// Each inner list is one page of the scroll view. A subclass can override this to return more
// pages.
QList<QList<HomeCell>> NewHomeViewController::initData() const
{
    return {TileHomeRules::builtInTiles()};
}

// Runs from viewDidLoad and after each nearby lookup, so this screen takes the listener slots back
// if something else took them.
void NewHomeViewController::listenToTheDelegate()
{
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate()) {
        app->locationUpdateCallbackDelegate = this;
        app->updateCurrentCityDelegate = this;
    }
}

void NewHomeViewController::initBtns()
{
    // The button is 37 wide and sits 52 from the right edge, which leaves a 15-point margin. For
    // example, a 375-wide screen puts it at x 323.
    auto* fav = new Button(QRectF(Screen::bounds().width() - 52, 66, 37, 37));
    fav->setImage(Image::named(QStringLiteral("icon_home_fav")));
    fav->setImage(Image::named(QStringLiteral("icon_home_fav_p")), ControlStateHighlighted);
    // push deletes the screen instead of showing it when there is no navigation controller.
    fav->addAction(
        ControlEventTouchUpInside, [this](Control*) { push(ScreenMakers::make(ScreenMakers::Screen::FavouriteLines)); },
        this);
    view()->addSubview(fav);
}

void NewHomeViewController::initLocationLayout()
{
    const double width = Screen::bounds().width();
    // At the bottom of the view, which starts below the navigation bar.
    auto* bar = new ImageView(QRectF(0, view()->height() - 45, width, 45));
    bar->setImage(Image::named(QStringLiteral("bg_home_bottom")));
    // onTapEvent checks for this tag before it decodes the tap as a tile.
    bar->setTag(kBottomViewTag);
    bar->setUserInteractionEnabled(true);
    bar->setAutoresizingMask(AutoresizingFlexibleTopMargin | AutoresizingFlexibleWidth);
    auto* tap = new TapGestureRecognizer();
    tap->addTarget(this, &NewHomeViewController::onTapEvent);
    bar->addGestureRecognizer(tap);
    // Centred in the bar: (45 - 24) / 2 = 10.5.
    auto* pin = new ImageView(QRectF(15, (45 - 24) / 2.0, 24, 24));
    pin->setImage(Image::named(QStringLiteral("icon_home_location")));
    // Only a mark beside the text here, not the button it is elsewhere: the bar says its text.
    pin->setIsAccessibilityElement(false);
    bar->addSubview(pin);
    auto* arrow = new ImageView(QRectF(width - 22, (45 - 14) / 2.0, 7, 14));
    arrow->setImage(Image::named(QStringLiteral("comm_arrow_more_icon")));
    bar->addSubview(arrow);
    // The label starts after the margin, the pin and a gap (15 + 24 + 12 = 51) and ends at the
    // arrow's x. On a 375-wide screen it is 302 wide.
    _labelNearby = new Label(QRectF(15 + 24 + 12, (45 - 20) / 2.0, width - 22 - (15 + 24 + 12), 20));
    _labelNearby->setBackgroundColor(Color::clearColor());
    bar->addSubview(_labelNearby);
    _bottomView = bar;
    view()->addSubview(bar);
}

void NewHomeViewController::refreshUI()
{
    // Makes this screen the only one on the navigation stack whenever more than one is there.
    if (NavigationController* nav = navigationController(); nav && nav->viewControllers().size() > 1)
        nav->setViewControllers({this});
    const std::optional<AreaDetail> city = CurrenCityDBManager().getRecord();
    // A city with a web address returns early. The tiles, the nearest station and the city bar
    // item are then left as they were.
    if (city && !city->wap.isEmpty()) {
        showWebView(city->wap);
        return;
    }
    // Removing the web page first lets a switch from a web-address city to a plain one show the
    // tiles again.
    removeWebView();
    _arrayCell = initData();
    initScrollView();
    getNearestStation();
    _currentCityName = city ? city->name : QString();
    setNavigationBarItem();
}

void NewHomeViewController::initScrollView()
{
    // The scroll view is created once. Its children are cleared on every refresh so tiles don't
    // pile up.
    if (!_scrollView) {
        _scrollView = new ScrollView(LayoutUtil::makeRectWithX(15, 20, 230, 428));
        _scrollView->setPagingEnabled(true);
        _scrollView->setShowsHorizontalScrollIndicator(false);
        _scrollView->setDelegate(this);
        view()->addSubview(_scrollView);
    }
    for (View* child : _scrollView->subviews())
        child->removeFromSuperview();
    for (int page = 0; page < _arrayCell.size(); ++page)
        initScorllSubViewWithArray(_arrayCell.at(page), page);
    // One page per inner list, so two pages give a content width of twice the scroll view's width.
    // The offset then returns to the first page.
    _scrollView->setContentSize(QSizeF(_scrollView->width() * _arrayCell.size(), _scrollView->height()));
    _scrollView->setContentOffset(QPointF(0, 0));
}

void NewHomeViewController::initScorllSubViewWithArray(const QList<HomeCell>& cells, int page)
{
    // Tiles on each page are shifted right by page × (width + 1). With a width of 230, page 2
    // starts at 462.
    const double left = page * (_scrollView->width() + 1);
    const QList<std::optional<QRectF>> frames = TileHomeRules::tileFrames(cells);
    for (int i = 0; i < cells.size(); ++i) {
        // frames is read alongside cells, so tileFrames must return one entry per cell. A cell
        // with no frame gets no view.
        if (!frames.at(i))
            continue;
        const QRectF design = *frames.at(i);
        // The design frame goes through LayoutUtil::makeRectWithX before the page shift is added.
        QRectF frame = LayoutUtil::makeRectWithX(design.x(), design.y(), design.width(), design.height());
        frame.translate(left, 0);
        auto* slot = new View(frame);
        _scrollView->addSubview(slot);
        initCell(cells.at(i), slot, page, i);
    }
}

void NewHomeViewController::initCell(const HomeCell& cell, View* backView, int page, int index)
{
    // A tile with a colour gets a centred 35-point icon and a white title. A tile without one gets
    // a picture that fills it on grey.
    if (!cell.color.isEmpty()) {
        backView->setBackgroundColor(Color::fromHex(cell.color));
        // The icon is centred horizontally: a 110-wide tile puts it at x 37.5.
        auto* icon = new ImageView(QRectF((backView->width() - 35) / 2, 15, 35, 35));
        icon->setContentMode(ContentMode::ScaleAspectFit);
        showPicture(icon, cell);
        backView->addSubview(icon);
        // The title is 16 high, and its bottom sits 10 above the tile's bottom.
        auto* title = new Label(QRectF(0, backView->height() - 10 - 16, backView->width(), 16));
        title->setText(cell.title);
        title->setTextColor(Color::whiteColor());
        title->setFont(Font::systemFontOfSize(14));
        title->setTextAlignment(TextAlignment::Center);
        title->setBackgroundColor(Color::clearColor());
        backView->addSubview(title);
    } else {
        backView->setBackgroundColor(Color::grayColor());
        auto* image = new ImageView(backView->bounds());
        image->setContentMode(ContentMode::ScaleToFill);
        showPicture(image, cell);
        backView->addSubview(image);
        // A picture alone says nothing to a screen reader: the tile's title does, or the name of
        // our own picture; a server's picture without a title is at least said to be one.
        if (!cell.title.isEmpty())
            backView->setAccessibilityLabel(cell.title);
        else if (Accessibility::pictureName(cell.localImg).isEmpty())
            backView->setAccessibilityLabel(QStringLiteral("图片"));
    }
    backView->setShadowColor(Color::blackColor());
    backView->setShadowOffset(QSizeF(1, 1));
    backView->setShadowRadius(1);
    backView->setShadowOpacity(0.1);
    // The tag encodes page and index; onTapEvent reads them back with pageOfTag and indexOfTag.
    backView->setTag(TileHomeRules::tagOf(page, index));
    auto* tap = new TapGestureRecognizer();
    tap->addTarget(this, &NewHomeViewController::onTapEvent);
    backView->addGestureRecognizer(tap);
}

void NewHomeViewController::showPicture(ImageView* imageView, const HomeCell& cell)
{
    // The server's picture when the tile names one (nothing shows until it arrives), else ours.
    const QUrl url(cell.img.trimmed());
    if (ImageLoader::isLoadableURL(url))
        imageView->setImageWithURL(url);
    else
        imageView->setImage(Image::named(cell.localImg));
}

void NewHomeViewController::onTapEvent(GestureRecognizer* recognizer)
{
    // A missing recognizer, or one no longer attached to a view, is ignored.
    View* tapped = recognizer ? recognizer->view() : nullptr;
    if (!tapped)
        return;
    if (tapped->tag() == kBottomViewTag) {
        push(ScreenMakers::make(ScreenMakers::Screen::NearbyStationMap));
        return;
    }
    const int page = TileHomeRules::pageOfTag(tapped->tag());
    const int index = TileHomeRules::indexOfTag(tapped->tag());
    // A tag whose page or index lies past _arrayCell, such as one from an earlier layout, does
    // nothing.
    if (page < 0 || page >= _arrayCell.size() || index >= _arrayCell.at(page).size())
        return;
    const HomeCell& cell = _arrayCell.at(page).at(index);
    // activeType 0 opens a web page, 1 offers a phone call, 2 opens another app or its download
    // page, and 3 to 5 push built-in screens. Any other value does nothing.
    switch (cell.activeType) {
    case 3: push(ScreenMakers::make(ScreenMakers::Screen::LineSearch)); break;
    case 4: push(ScreenMakers::make(ScreenMakers::Screen::StationMap)); break;
    case 5: push(ScreenMakers::make(ScreenMakers::Screen::TransferSearch)); break;
    case 1:
        if (!cell.actionMsg.isEmpty()) {
            // The number is kept because the dialog's answer arrives later, in
            // alertViewClickedButtonAtIndex.
            _telNum = cell.actionMsg;
            showTelAlert(_telNum);
        }
        break;
    case 2: {
        // The app's own URL is used when it can be opened; otherwise the download address in
        // cell.down is used. When both are empty nothing happens.
        const QString app = TileHomeRules::appUrl(cell.actionMsg);
        if (!app.isEmpty() && UrlOpener::shared().canOpenURL(app))
            UrlOpener::shared().openURL(app);
        else if (const QString down = TileHomeRules::webUrl(cell.down); !down.isEmpty())
            UrlOpener::shared().openURL(down);
        break;
    }
    case 0:
        // The tile's title and address are logged before the web page is pushed.
        AnalyticsClient::shared().event(
            QStringLiteral("OpenUrl"), {{QStringLiteral("name"), cell.title}, {QStringLiteral("url"), cell.actionMsg}});
        push(WebViewController::initWithStrUrl(cell.actionMsg, cell.title));
        break;
    default: break;
    }
}

void NewHomeViewController::showTelAlert(const QString& number)
{
    // The reply is recognised by kTelAlertTag. Only button index 1 goes on to dial.
    DialogUtils::createDialogWithDelegate(this, localized("telCall"), localized("toCall") + number, localized("NO"),
                                          localized("YES"), kTelAlertTag);
}

void NewHomeViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    // The base class handles the alert first, so its own dialogs keep working. Only the phone
    // dialog continues past the check.
    BaseTitleClickableViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    if (!alertView || alertView->tag() != kTelAlertTag || buttonIndex != 1)
        return;
    const QString url = TileHomeRules::telUrl(_telNum);
    // When telUrl gives nothing, no call is opened and no event is logged.
    if (url.isEmpty())
        return;
    UrlOpener::shared().openURL(url);
    AnalyticsClient::shared().event(QStringLiteral("TelCall"), {{QStringLiteral("telNumber"), _telNum}});
}

void NewHomeViewController::getNearestStation()
{
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    // Without an app delegate the lookup uses 0, 0.
    const double lon = app ? app->lon() : 0;
    const double lat = app ? app->lat() : 0;
    // Only the latest question is answered on screen.
    const quint64 request = ++_nearbyRequest;
    QPointer<NewHomeViewController> self(this);
    ScreenMakers::findNearbyStations(this, lon, lat, [self, request](const Poi& nearby) {
        if (self && request == self->_nearbyRequest)
            self->callBackOnGetNearbyStation(nearby);
    });
    // The listener slots are claimed again after each lookup.
    listenToTheDelegate();
}

void NewHomeViewController::callBackOnGetNearbyStation(const Poi& nearby)
{
    const std::optional<TileHomeRules::NearestBar> bar = TileHomeRules::nearestBar(nearby);
    // With no station to name, the bar is hidden and its text cleared. The next reply that has a
    // station shows it again.
    if (!bar) {
        _labelNearby->setText(QString());
        _bottomView->setHidden(true);
        return;
    }
    _bottomView->setHidden(false);
    const QString whole = bar->text();
    AttributedString text(whole);
    // The whole line is grey 12-point text first. Then the first occurrence of the distance and of
    // the station name is restyled as bold blue 16-point. For example, 350 metres restyles the
    // three characters "350".
    text.addFont(Font::systemFontOfSize(12), 0, static_cast<int>(whole.size()));
    text.addColor(Color::fromHex(QStringLiteral("#999999")), 0, static_cast<int>(whole.size()));
    const Font strong = Font::boldSystemFontOfSize(16);
    const Color blue = Color::fromHex(QStringLiteral("#40b5eb"));
    for (const QString& part : {QString::number(bar->metres), bar->stationName}) {
        const int at = static_cast<int>(whole.indexOf(part));
        // The empty check is needed because indexOf of an empty string returns 0, which would
        // style nothing yet still be taken as a match.
        if (at < 0 || part.isEmpty())
            continue;
        text.addFont(strong, at, static_cast<int>(part.size()));
        text.addColor(blue, at, static_cast<int>(part.size()));
    }
    _labelNearby->setAttributedText(text);
}

void NewHomeViewController::setNavigationBarItem()
{
    QString name;
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate()) {
        // The delegate's stored city name is preferred. When it is empty, the name from
        // CommonUtils is used and saved back so later calls find it.
        name = app->currenSelectedCityName();
        if (name.isEmpty()) {
            name = CommonUtils::getCurrentCityName();
            app->setCurrenSelectedCityName(name);
        }
    } else {
        name = CommonUtils::getCurrentCityName();
    }
    // A new 44×44 box is built on every call. viewWillDisappear removes the item and
    // viewWillAppear rebuilds it.
    auto* box = new View(QRectF(0, 0, 44, 44));
    box->setBackgroundColor(Color::clearColor());
    auto* label = new Label();
    label->setText(name);
    label->setFont(Font::systemFontOfSize(14));
    label->setTextColor(Color::whiteColor());
    label->setBackgroundColor(Color::clearColor());
    const QSizeF size = label->sizeThatFits(QSizeF(200, 40));
    // The label is fitted within 200×40, with its height capped at 40, and centred on the box even
    // when it is wider. A name 60 wide starts at x -8.
    label->setFrame(QRectF((44 - size.width()) / 2, (44 - std::min(40.0, size.height())) / 2, size.width(),
                           std::min(40.0, size.height())));
    box->addSubview(label);
    _cityView = box;
    navigationItem()->setRightBarButtonItem(BarButtonItem::initWithCustomView(box));
}

void NewHomeViewController::showWebView(const QString& address)
{
    // The web view is created once and reused. address becomes the home page for the bar's home
    // button.
    if (!_webView) {
        _webView = new WebView(view()->bounds());
        _webView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        _webView->setScalesPageToFit(true);
        _webView->setDelegate(this);
    }
    _goHomeURL = address;
    view()->addSubview(_webView);
    _webView->loadRequest(address);
    if (!_backGround) {
        // The 49-point translucent bar of four buttons is built only once.
        _backGround = new View(QRectF(0, view()->height() - 49, view()->width(), 49));
        _backGround->setBackgroundColor(Color::rgb(0, 0, 0, 0.7));
        _backGround->setAutoresizingMask(AutoresizingFlexibleTopMargin | AutoresizingFlexibleWidth);
        const struct {
            double x;
            const char* normal;
            const char* pressed;
            void (NewHomeViewController::*action)();
        } buttons[] = {
            {30, "btn_web_back_n.png", "btn_web_back_p.png", nullptr},
            {100, "btn_web_foward_n.png", "btn_web_foward_p.png", nullptr},
            {170, "btn_web_home_n.png", "btn_web_home_p.png", nullptr},
            {250, "btn_web_refresh_n.png", "btn_web_refresh_p.png", nullptr},
        };
        for (int i = 0; i < 4; ++i) {
            auto* button = new Button(QRectF(buttons[i].x, 10, 32, 32));
            button->setImage(Image::named(QString::fromLatin1(buttons[i].normal)));
            button->setImage(Image::named(QString::fromLatin1(buttons[i].pressed)), ControlStateHighlighted);
            // The QPointer makes a tap after the screen is gone do nothing. Each button acts by
            // its index i.
            QPointer<NewHomeViewController> self(this);
            button->addAction(
                ControlEventTouchUpInside,
                [self, i](Control*) {
                    if (!self || !self->_webView)
                        return;
                    switch (i) {
                    case 0: self->_webView->goBack(); break;
                    case 1: self->_webView->goForward(); break;
                    // Home reloads the last address passed to showWebView.
                    case 2: self->_webView->loadRequest(self->_goHomeURL); break;
                    default: self->_webView->reload(); break;
                    }
                },
                this);
            _backGround->addSubview(button);
        }
    }
    // The bar is added after the web view so it lies over the page.
    view()->addSubview(_backGround);
}

void NewHomeViewController::removeWebView()
{
    // Both views are only detached, not deleted, so showWebView can reuse them.
    if (_webView && _webView->superview()) {
        _webView->removeFromSuperview();
        if (_backGround)
            _backGround->removeFromSuperview();
    }
}

void NewHomeViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setTitleViewWithTitleTextWithoutIcon(kAppDisplayName);
    listenToTheDelegate();
    // Another app may name itself as the caller while this screen shows, or while the app was
    // away: either way the back button follows.
    QPointer<NewHomeViewController> self(this);
    // Both notifications rerun setBackBtn; the QPointer keeps a late notification from reaching a
    // deleted screen.
    const auto refreshBack = [self](const Notification&) {
        if (self)
            self->setBackBtn();
    };
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("caller"), refreshBack);
    NotificationCenter::defaultCenter().addObserver(this, Application::kWillEnterForegroundNotification, refreshBack);
    // Sets the back button once now, for whatever caller is already stored.
    setBackBtn();
}

void NewHomeViewController::viewWillAppear(bool animated)
{
    BaseTitleClickableViewController::viewWillAppear(animated);
    // Rebuilds the city item that viewWillDisappear removed, and rechecks the back button.
    setNavigationBarItem();
    setBackBtn();
}

void NewHomeViewController::viewDidAppear(bool animated)
{
    BaseTitleClickableViewController::viewDidAppear(animated);
    // Shows the navigation bar, animated, each time the screen appears.
    if (NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, true);
}

void NewHomeViewController::viewWillDisappear(bool animated)
{
    BaseTitleClickableViewController::viewWillDisappear(animated);
    navigationItem()->setRightBarButtonItem(nullptr);
}

// Returns empty when there is no app delegate. The method is virtual so a subclass can supply the
// caller.
QString NewHomeViewController::callerScheme() const
{
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    return app ? app->caller() : QString();
}

void NewHomeViewController::clearCaller()
{
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->clearCaller();
}

void NewHomeViewController::setBackBtn()
{
    const QString caller = callerScheme();
    // The return button appears only for a caller that passes isCallerToken. Otherwise the back
    // kind is set with an empty action.
    if (!caller.isEmpty() && UrlSchemeRules::isCallerToken(caller))
        setUpBarButtonWithType(BarButtonKindBack, &NewHomeViewController::back2LauncherApp);
    else
        setUpBarButtonWithType(BarButtonKindBack, BarAction());
}

void NewHomeViewController::back2LauncherApp()
{
    // The caller is cleared whether or not an address was opened. The following setBackBtn then
    // drops the return button, so it works once.
    const QString url = TileHomeRules::appUrl(callerScheme());
    if (!url.isEmpty())
        UrlOpener::shared().openURL(url);
    clearCaller();
    setBackBtn();
}

void NewHomeViewController::push(ViewController* screen)
{
    // A null screen is ignored. Without a navigation controller the screen is deleted later, since
    // nothing will show it.
    if (!screen)
        return;
    if (NavigationController* nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}
