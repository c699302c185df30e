#include "Classes/Bus/Bus2StationSubViewController.h"

#include "Classes/App/BusSettings.h"
#include "Classes/App/CommonUtils.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/Model/EstationDisplay.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/Application.h"
#include "Platform/Media/SystemSounds.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Toast.h"

using namespace StationStrip;

namespace {

constexpr double kRoadTop = 60;
constexpr double kStripTop = 130;
constexpr double kCountWidth = 36;
constexpr double kCountHeight = 12;

Image stationBackground(bool requested)
{
    return Image::named(QString::fromLatin1(requested ? "bg_station_p.png" : "bg_station_n.png"))
        .stretchableImageWithLeftCapWidth(5, 20);
}

QString markerImage(Marker marker)
{
    switch (marker) {
    case Marker::GetOffPossible:
        return QStringLiteral("icon_remind_ash.png");
    case Marker::Boarding:
        return QStringLiteral("icon_remind_green.png");
    case Marker::GetOff:
        return QStringLiteral("icon_remind_red.png");
    case Marker::None:
        break;
    }
    return QString();
}

}  // namespace

Bus2StationSubViewController::Bus2StationSubViewController() = default;

Bus2StationSubViewController::~Bus2StationSubViewController()
{
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate()) {
        // The position slot is left empty rather than pointing at a strip that is gone.
        if (app->delegate.get() == static_cast<CallBackDelegate*>(this))
            app->delegate = nullptr;
    }
    if (_alert) {
        _alert->setDelegate(nullptr);
        _alert->dismissWithClickedButtonIndex(0, false);
    }
}

void Bus2StationSubViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::clearColor());
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->delegate = this;
    _commScrollView = new ScrollView(QRectF(0, kStripTop, view()->width(), view()->height()));
    _commScrollView->setShowsHorizontalScrollIndicator(false);
    _commScrollView->setAlwaysBounceHorizontal(true);
    view()->addSubview(_commScrollView);
}

void Bus2StationSubViewController::setEstationData(const EstationFull& record, bool isClickDirection)
{
    if (isClickDirection) {
        _hadScrollLock = false;
        _stationChange = false;
    }
    _offStaId = record.offSid;
    _estationFull = record;
    _lid = record.lineHome.lineInLineHomeFull.lineId;
    _sid = record.reqStaId;
    updateScrollView();
    CurrentTimeLabel();
}

void Bus2StationSubViewController::updateScrollView()
{
    setUpScrollViewWithStations(_estationFull.lineHome.staInLineHome, _estationFull.statusArray,
                                _estationFull.reqStaId);
}

void Bus2StationSubViewController::setUpScrollViewWithStations(const QList<StationTypePos>& stations,
                                                               const QList<Status>& statuses, int requestStaId)
{
    view();
    const QList<View*> old = _commScrollView->subviews();
    qDeleteAll(old);
    _roads.clear();
    _names.clear();
    if (stations.isEmpty()) {
        _layout = Layout();
        return;
    }
    _layout = layOut(stations, statuses, requestStaId, _offStaId, _scrollToX);
    _scrollToX = _layout.scrollToX;

    const double roadHeight = Image::named(QStringLiteral("Busroad.png")).height() / 2;
    const int raising =
        BoardingReminder::raisingColumn(stations, statuses, _estationFull.reqStaId, BusSettings::getSettingNum());
    bool raisedThisDrawing = false;
    for (const Column& column : _layout.columns) {
        drawColumn(column, roadHeight);
        if (column.index == raising && !raisedThisDrawing) {
            raisedThisDrawing = true;
            raiseReminder(column);
        }
    }
    _commScrollView->setContentSize(QSizeF(_layout.contentWidth, 0));

    if (!_hadScrollLock) {
        const ScrollTarget target = scrollOffset(_scrollToX, _commScrollView->width(), _layout.contentWidth);
        _scrollToX = target.scrollToX;
        _commScrollView->setContentOffset(QPointF(target.offset, 0), true);
        _hadScrollLock = true;
    }
}

void Bus2StationSubViewController::drawColumn(const Column& column, double roadHeight)
{
    const double x = column.x;
    const int i = column.index;
    const QString stationNumber = column.number;

    auto* road = new ImageView(QRectF(x, kRoadTop, kColumnWidth, roadHeight));
    road->setImage(Image::named(QStringLiteral("Busroad.png")));
    road->setUserInteractionEnabled(true);
    road->setTag(i);
    auto* tap = new TapGestureRecognizer();
    tap->addTarget(this, &Bus2StationSubViewController::setGetOffID);
    road->addGestureRecognizer(tap);

    if (column.marker != Marker::None) {
        const Image marker = Image::named(markerImage(column.marker));
        // Centred on the number, inside the road (a view draws within its parent only).
        auto* markerView = new ImageView(
            QRectF(QPointF(28 - marker.width() / 2, (roadHeight - marker.height()) / 2), marker.size()));
        markerView->setImage(marker);
        road->addSubview(markerView);
    }
    auto* number = new Label(QRectF(18, (roadHeight - 20) / 2, 20, 20));
    number->setBackgroundColor(Color::clearColor());
    number->setFont(Font::systemFontOfSize(13));
    number->setTextAlignment(TextAlignment::Center);
    number->setTextColor(Color::rgb(63, 129, 197));
    number->setText(stationNumber);
    road->addSubview(number);

    // The name: one character per line under the road, on its pennant.
    const double nameTop = kRoadTop + roadHeight * 2;
    auto* name = new ClickableUIlabel(QRectF(x + 6 + 12.5, nameTop, 20, 108));
    name->setVerticalText(true);
    name->setNumberOfLines(int(column.name.size()));
    name->setTextAlignment(TextAlignment::Left);
    name->setFont(Font::systemFontOfSize(14));
    name->setText(column.name);
    name->sizeToFit();
    name->setTag(i);
    name->setUserInteractionEnabled(true);
    name->setClickDelegate(this);

    if (column.hasStandingBus)
        busImageViewWithStop(true, x + 14, standingText(column.standingCount), Color::fromHex(QStringLiteral("#db2e2e")));
    if (column.hasRunningBus)
        busImageViewWithStop(false, x + 42, runningText(column.runningCount), Color::fromHex(QStringLiteral("#8ac310")));

    if (column.isRequested) {
        name->setTextColor(Color::whiteColor());
        name->setFont(Font::boldSystemFontOfSize(18));
        name->sizeToFit();
        if (!_stationChange) {
            disPlayCurrentStation(column.name);
            _stationChange = true;
        }
    }
    auto* background = new ImageView(
        QRectF(name->frame().x() - 8, name->frame().y() - 17, 35, name->frame().height() + 30));
    background->setImage(stationBackground(column.isRequested));

    _commScrollView->addSubview(road);
    _commScrollView->addSubview(background);
    _commScrollView->addSubview(name);
    _roads.append(road);
    _names.append(name);
}

ImageView* Bus2StationSubViewController::busImageViewWithStop(bool stop, double xx, const QString& countText,
                                                              const Color& countColor)
{
    const Image image = Image::named(QString::fromLatin1(stop ? "arrivalwithw.png" : "unarrivalwithw.png"));
    // Above the road with its count under it, clear of the station number.
    const double top = kRoadTop - kCountHeight - image.height();
    auto* bus = new ImageView(QRectF(QPointF(xx + 1, top), image.size()));
    bus->setImage(image);
    auto* count = new Label(QRectF(0, 0, kCountWidth, kCountHeight));
    count->setFont(Font::systemFontOfSize(8));
    count->setTextAlignment(TextAlignment::Center);
    count->setTextColor(countColor);
    count->setText(countText);
    const QPointF centre = bus->frame().center();
    count->setCenter(QPointF(centre.x(), centre.y() + (image.height() + kCountHeight) / 2));
    _commScrollView->addSubview(bus);
    _commScrollView->addSubview(count);
    return bus;
}

View* Bus2StationSubViewController::roadAtIndex(int index) const
{
    return index >= 0 && index < _roads.size() ? _roads[index].data() : nullptr;
}

ClickableUIlabel* Bus2StationSubViewController::nameLabelAtIndex(int index) const
{
    return index >= 0 && index < _names.size() ? _names[index].data() : nullptr;
}

// ---- the boarding reminder

QString Bus2StationSubViewController::nearestBus() const
{
    return EstationDisplay::initWithEstationFull(_estationFull).nearestBus;
}

void Bus2StationSubViewController::raiseReminder(const Column& column)
{
    const BoardingReminder::State::Actions actions = _reminder.drawing(true);
    if (!actions.raised)
        return;
    const QString text = BoardingReminder::alertText(nearestBus(), column.name);
    if (actions.showAlert || !_alert) {
        _alert = AlertView::initWithTitle(QString::fromUtf8(BoardingReminder::kAlertTitle), text, this,
                                          QStringLiteral("确定"));
        _alert->show();
    }
    playSounds();
    if (BoardingReminder::notifiesWithBadge(Application::sharedApplication().applicationIconBadgeNumber()))
        CommonUtils::notifyBackgroundWithMessage(QString::fromUtf8(BoardingReminder::kNotificationText));
}

void Bus2StationSubViewController::playSounds()
{
    SystemSounds& sounds = SystemSounds::shared();
    switch (BoardingReminder::soundForMode(BusSettings::getSettingMode())) {
    case BoardingReminder::Sound::SystemSound:
        sounds.playSystemSound(BoardingReminder::kSystemSoundId);
        break;
    case BoardingReminder::Sound::AppSound:
        if (const SystemSoundID sound = sounds.createSystemSoundWithResource(QStringLiteral("tolvo"), QStringLiteral("mp3")))
            sounds.playAlertSound(sound);
        break;
    case BoardingReminder::Sound::Vibration:
        sounds.playSystemSound(SystemSounds::kSystemSoundVibrate);
        break;
    case BoardingReminder::Sound::Silent:
        break;
    }
}

void Bus2StationSubViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    if (alertView && alertView == _alert.data()) {
        _reminder.alertDismissed(buttonIndex);
        _alert = nullptr;
        return;
    }
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
}

// ---- the rider's choices

bool Bus2StationSubViewController::isReqestAllowOffIndex(int offIndex, int onIndex)
{
    const Order order = orderOf(offIndex, onIndex);
    if (order == Order::Allowed)
        return true;
    DialogUtils::createDialogWithDelegate(this, orderMessage(order));
    return false;
}

void Bus2StationSubViewController::ClickableUIlabelTouchesWtihTag(ClickableUIlabel* label, long tag)
{
    Q_UNUSED(label);
    const QList<StationTypePos>& stations = _estationFull.lineHome.staInLineHome;
    if (tag < 0 || tag >= stations.size())
        return;
    if (_offStaId != 0) {
        const int c = indexOfStation(stations, _offStaId);
        if (c != 0 && !isReqestAllowOffIndex(c, int(tag)))
            return;
    }
    _sid = stations[tag].stationId;
    _stationChange = false;
    _reminder.reset();
    if (CallBackDelegate* owner = delegate.get())
        owner->callBackToChangeSid(_sid, _offStaId);
}

void Bus2StationSubViewController::setGetOffID(GestureRecognizer* tap)
{
    if (tap && tap->view())
        chooseGetOffAtIndex(tap->view()->tag());
}

void Bus2StationSubViewController::chooseGetOffAtIndex(int index)
{
    const QList<StationTypePos>& stations = _estationFull.lineHome.staInLineHome;
    if (index < 0 || index >= stations.size())
        return;
    const int on = indexOfStation(stations, _estationFull.reqStaId);
    if (!isReqestAllowOffIndex(index, on))
        return;
    const StationTypePos station = stations[index];
    _offStaId = toggledGetOff(station.stationId, _offStaId);
    _estationFull.offSid = _offStaId;
    updateScrollView();
    if (CallBackDelegate* owner = delegate.get())
        owner->callBackToChangeSid(_sid, _offStaId);
    // The server's "pos" is [longitude, latitude].
    // Stations drawn from the static data carry their position as texts instead.
    const float lat = float(station.pos.size() > 1 ? station.pos[1] : station.lat.toDouble());
    const float lon = float(station.pos.size() > 1 ? station.pos[0] : station.lon.toDouble());
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->notifyWithoffId(_offStaId, lat, lon, station.name);
}

void Bus2StationSubViewController::callBackWithKeyWord(const QString& keyWord)
{
    if (keyWord != QLatin1String("location"))
        return;
    _estationFull.offSid = 0;
    _offStaId = 0;
    if (CallBackDelegate* owner = delegate.get())
        owner->callBackToChangeSid(_sid, 0);
    updateScrollView();
}

void Bus2StationSubViewController::disPlayCurrentStation(const QString& name)
{
    Toast::showText(QStringLiteral("当前站:%1").arg(name));
}

void Bus2StationSubViewController::CurrentTimeLabel()
{
    if (!_reFreshimv) {
        const Image icon = Image::named(QStringLiteral("icon_stop_refresh"));
        _reFreshimv = new ImageView(
            QRectF(QPointF(view()->width() - 80, view()->height() - icon.height() - 5), icon.size()));
        _reFreshimv->setImage(icon);
        _timeLabel = new Label(
            QRectF(_reFreshimv->frame().right() + 2, _reFreshimv->frame().y() - 2, 100, 20));
        _timeLabel->setBackgroundColor(Color::clearColor());
        _timeLabel->setTextColor(Color::grayColor());
        _timeLabel->setFont(Font::systemFontOfSize(13));
        view()->addSubview(_reFreshimv);
        view()->addSubview(_timeLabel);
    }
    view()->bringSubviewToFront(_reFreshimv);
    view()->bringSubviewToFront(_timeLabel);
    _timeLabel->setText(CommonUtils::currentTimeHMS());
}
