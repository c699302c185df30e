/*
 * Draws a line's stations as a horizontally scrolling strip of columns, each with its road,
 * vertical name, marker and any standing or running bus with its count. It also raises the
 * boarding reminder and handles the rider's choice of stations. setEstationData stores a record
 * and calls setUpScrollViewWithStations, which lays the columns out, keeps their views between
 * refreshes and marks every 32-column block stale. drawBlocksNear draws only stale blocks near the
 * visible offset, and each scroll draws more. A tapped name changes the boarding station and a
 * tapped road the get-off station; both are reported through delegate's callBackToChangeSid.
 */
#include "Classes/Bus/Bus2StationSubViewController.h"

#include "Classes/App/BusSettings.h"
#include "Classes/App/CommonUtils.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/Model/EstationDisplay.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/Application.h"
#include "Platform/Media/SystemSounds.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Toast.h"

using namespace StationStrip;

namespace {

// kRoadTop is the road's top inside a column; kStripTop is where the scroll view starts in this
// view.
constexpr double kRoadTop = 60;
constexpr double kStripTop = 130;
// The bus counts: legible on a screen of one pixel a point, one column wide.
constexpr double kCountHeight = 14;
constexpr double kCountFontSize = 11;
// Column views are grouped into blocks of 32. A block is drawn all at once when it comes near the
// visible area.
constexpr int kColumnsPerBlock = 32;
// A block reaches half a column past its columns on each side, where the counts of its first
// and last buses stand out.
constexpr double kBlockMargin = kColumnWidth / 2;

double blockLeft(int index)
{
    // The block's left edge in content coordinates. For example, column 40 lies in block 1, whose
    // columns start 32 column widths in; the edge sits half a column before that.
    return (index / kColumnsPerBlock) * kColumnsPerBlock * kColumnWidth - kBlockMargin;
}

// A label's text, set only when it changes: every setting redraws it.
void setTextIfChanged(Label* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

void setHiddenIfChanged(View* view, bool hidden)
{
    if (view->isHidden() != hidden)
        view->setHidden(hidden);
}

Image stationBackground(bool requested)
{
    return Image::named(QString::fromLatin1(requested ? "bg_station_p.png" : "bg_station_n.png"))
        .stretchableImageWithLeftCapWidth(5, 20);
}

QString markerImage(Marker marker)
{
    switch (marker) {
    case Marker::GetOffPossible: return QStringLiteral("icon_remind_ash.png");
    case Marker::Boarding: return QStringLiteral("icon_remind_green.png");
    case Marker::GetOff: return QStringLiteral("icon_remind_red.png");
    case Marker::None: break;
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
    // An alert still open is closed with its delegate cleared first, so the closing never calls
    // back into the object being destroyed.
    if (_alert) {
        _alert->setDelegate(nullptr);
        _alert->dismissWithClickedButtonIndex(0, false);
    }
}

void Bus2StationSubViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(Color::clearColor());
    // The app delegate's slot points at this strip while it exists; the destructor clears it only
    // if it still does.
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->delegate = this;
    _commScrollView = new ScrollView(QRectF(0, kStripTop, view()->width(), view()->height()));
    _commScrollView->setShowsHorizontalScrollIndicator(false);
    _commScrollView->setAlwaysBounceHorizontal(true);
    _commScrollView->setDelegate(this);
    view()->addSubview(_commScrollView);
}

void Bus2StationSubViewController::setEstationData(const EstationFull& record, bool isClickDirection)
{
    // Only a direction change scrolls the strip to its target again and shows the boarding
    // station's toast again. A plain refresh keeps the rider's scroll position.
    if (isClickDirection) {
        _hadScrollLock = false;
        _stationChange = false;
    }
    _offStaId = record.offSid;
    _estationFull = record;
    _lid = record.lineHome.lineInLineHomeFull.lineId;
    _sid = record.reqStaId;
    // _offStaId and _estationFull are set before the redraw, because updateScrollView lays the
    // strip out from them.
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
    // An empty line deletes every column and block and resets the layout, leaving an empty strip.
    if (stations.isEmpty()) {
        removeColumnsFrom(0);
        _layout = Layout();
        return;
    }
    // The previous scroll target goes into layOut and its answer replaces it for the next drawing.
    _layout = layOut(stations, statuses, requestStaId, _offStaId, _scrollToX);
    _scrollToX = _layout.scrollToX;

    // Columns are kept between drawings (a refresh changes a few buses, not the line): those
    // beyond the line's end go, missing ones are made, and each shows its column anew.
    const double roadHeight = Image::named(QStringLiteral("Busroad.png")).height() / 2;
    const int n = int(_layout.columns.size());
    // Surplus columns are removed first. Missing ones are then made in index order, since
    // makeColumn finds or makes the block from the index.
    removeColumnsFrom(n);
    _columns.reserve(n);
    while (_columns.size() < n)
        _columns.append(makeColumn(int(_columns.size()), roadHeight));
    _roadHeight = roadHeight;
    // Every block is marked stale after each layout. drawBlocksNear redraws a block when it comes
    // near the screen, not all of them at once.
    _staleBlocks.assign(size_t(_blocks.size()), 1);
    // The boarding station's toast shows once until _stationChange is cleared by a direction
    // change or a new boarding station.
    if (_layout.requestedIndex >= 0 && !_stationChange) {
        disPlayCurrentStation(_layout.columns[_layout.requestedIndex].name);
        _stationChange = true;
    }
    const int raising
        = BoardingReminder::raisingColumn(stations, statuses, _estationFull.reqStaId, BusSettings::getSettingNum());
    // The station index from raisingColumn is used as a column index only when it is below the
    // column count.
    if (raising >= 0 && raising < n)
        raiseReminder(_layout.columns[raising]);
    _commScrollView->setContentSize(QSizeF(_layout.contentWidth, 0));

    // The current offset is drawn first, so the visible part is right even when no automatic
    // scroll follows.
    drawBlocksNear(_commScrollView->contentOffset().x());
    // The automatic scroll happens once, until a direction change clears _hadScrollLock. The
    // target's blocks are drawn before the animated scroll, so they are already there while it
    // moves.
    if (!_hadScrollLock) {
        const ScrollTarget target = scrollOffset(_scrollToX, _commScrollView->width(), _layout.contentWidth);
        _scrollToX = target.scrollToX;
        drawBlocksNear(target.offset);
        _commScrollView->setContentOffset(QPointF(target.offset, 0), true);
        _hadScrollLock = true;
    }
}

void Bus2StationSubViewController::drawBlocksNear(double offset)
{
    const double width = _commScrollView->width();
    const int n = int(_columns.size());
    for (size_t b = 0; b < _staleBlocks.size(); ++b) {
        const int first = int(b) * kColumnsPerBlock;
        const double left = first * kColumnWidth;
        const double right = left + kColumnsPerBlock * kColumnWidth;
        // A block is drawn only when stale and within one screen width left to two widths right of
        // the offset. For example, with a 320-point screen at offset 640, blocks reaching into 320
        // to 1280 are drawn.
        if (!_staleBlocks[b] || right < offset - width || left > offset + 2 * width)
            continue;
        // The flag is cleared before drawing, so a block is drawn once per layout however often
        // the strip scrolls.
        _staleBlocks[b] = 0;
        for (int i = first; i < std::min(n, first + kColumnsPerBlock); ++i)
            drawColumn(_columns[i], _layout.columns[i], _roadHeight);
    }
}

void Bus2StationSubViewController::scrollViewDidScroll(ScrollView* scrollView)
{
    if (scrollView == _commScrollView)
        drawBlocksNear(scrollView->contentOffset().x());
}

Bus2StationSubViewController::ColumnViews Bus2StationSubViewController::makeColumn(int index, double roadHeight)
{
    ColumnViews views;
    View* block = blockForColumn(index);
    // A column's road and name stand in a view of their own, so that a screen reader meets them
    // column by column, whatever the names' lengths.
    views.column = new View(QRectF(kColumnWidth * index - blockLeft(index), 0, kColumnWidth, block->height()));
    views.column->setBackgroundColor(Color::clearColor());
    views.road = new ImageView(QRectF(0, kRoadTop, kColumnWidth, roadHeight));
    views.road->setImage(Image::named(QStringLiteral("Busroad.png")));
    views.road->setUserInteractionEnabled(true);
    // The road's tag is the column index, which setGetOffID reads back to find the tapped station.
    views.road->setTag(index);
    auto* tap = new TapGestureRecognizer();
    tap->addTarget(this, &Bus2StationSubViewController::setGetOffID);
    views.road->addGestureRecognizer(tap);

    // The marker lives inside the road and starts hidden; drawColumn sizes it from its image when
    // a marker is shown.
    views.marker = new ImageView(QRectF());
    views.marker->setHidden(true);
    views.road->addSubview(views.marker);
    views.number = new Label(QRectF(18, (roadHeight - 20) / 2, 20, 20));
    views.number->setBackgroundColor(Color::clearColor());
    views.number->setFont(Font::systemFontOfSize(13));
    views.number->setTextAlignment(TextAlignment::Center);
    views.number->setTextColor(Color::rgb(63, 129, 197));
    views.road->addSubview(views.number);

    // The name: one character per line under the road, on its pennant.
    views.name = new ClickableUIlabel(QRectF(6 + 12.5, kRoadTop + roadHeight * 2, 20, 108));
    views.name->setVerticalText(true);
    views.name->setTextAlignment(TextAlignment::Left);
    // The tag is the station index that ClickableUIlabelTouchesWtihTag receives.
    views.name->setTag(index);
    views.name->setUserInteractionEnabled(true);
    views.name->setClickDelegate(this);
    views.background = new ImageView(QRectF());

    // The background is added between the road and the name, so the pennant is drawn behind the
    // name's text.
    views.column->addSubview(views.road);
    views.column->addSubview(views.background);
    views.column->addSubview(views.name);
    block->addSubview(views.column);
    return views;
}

View* Bus2StationSubViewController::blockForColumn(int index)
{
    const int block = index / kColumnsPerBlock;
    // Blocks are made in order up to the one needed. Each is 32 columns wide plus a half-column
    // margin on each side.
    while (_blocks.size() <= block) {
        const int first = int(_blocks.size()) * kColumnsPerBlock;
        auto* view = new View(
            QRectF(blockLeft(first), 0, kColumnsPerBlock * kColumnWidth + 2 * kBlockMargin, _commScrollView->height()));
        view->setBackgroundColor(Color::clearColor());
        _commScrollView->addSubview(view);
        _blocks.append(view);
    }
    return _blocks[block];
}

void Bus2StationSubViewController::removeColumnsFrom(int count)
{
    while (_columns.size() > count) {
        const ColumnViews views = _columns.takeLast();
        // The column holds the road (with its marker and number) and the name.
        for (View* owned : std::initializer_list<View*>{views.runningCount, views.runningBus, views.standingCount,
                                                        views.standingBus, views.column})
            delete owned;
    }
    // Blocks are kept only for the remaining columns, rounded up: 33 columns keep 2 blocks, 0
    // columns keep none.
    const qsizetype blocks = (count + kColumnsPerBlock - 1) / kColumnsPerBlock;
    while (_blocks.size() > blocks)
        delete _blocks.takeLast();
}

void Bus2StationSubViewController::drawColumn(ColumnViews& views, const Column& column, double roadHeight)
{
    // Within the column's block.
    const double x = column.x - blockLeft(column.index);
    setTextIfChanged(views.number, column.number);
    // The marker's image and frame are set only on the first drawing or when its kind changes.
    if (!views.drawn || views.shownMarker != column.marker) {
        views.shownMarker = column.marker;
        views.marker->setHidden(column.marker == Marker::None);
        if (column.marker != Marker::None) {
            const Image marker = Image::named(markerImage(column.marker));
            // Centred on the number, inside the road (a view draws within its parent only).
            views.marker->setFrame(
                QRectF(QPointF(28 - marker.width() / 2, (roadHeight - marker.height()) / 2), marker.size()));
            views.marker->setImage(marker);
        }
    }
    // The name and its pennant are laid out again only on the first drawing, or when the name or
    // the boarding state has changed.
    if (!views.drawn || views.shownName != column.name || views.shownRequested != column.isRequested)
        showName(views, column);
    views.drawn = true;
    // The markers and the buses are pictures: a screen reader hears them in words.
    views.name->setAccessibilityLabel(stationWords(column));
    views.road->setAccessibilityLabel(roadWords(column));
    views.road->setAccessibilityTraits(AccessibilityTraitButton
                                       | (column.marker == Marker::GetOff ? AccessibilityTraitSelected : 0u));

    View* block = blockForColumn(column.index);
    // The bus views go into the block at the column's x within it: the standing bus 14 points in,
    // the running bus 42 points in.
    showBus(block, views.standingBus, views.standingCount, column.hasStandingBus, true, x + 14,
            standingText(column.standingCount));
    showBus(block, views.runningBus, views.runningCount, column.hasRunningBus, false, x + 42,
            runningText(column.runningCount));
}

void Bus2StationSubViewController::showName(ColumnViews& views, const Column& column)
{
    views.shownName = column.name;
    views.shownRequested = column.isRequested;
    ClickableUIlabel* name = views.name;
    // The frame is reset before sizeToFit, so each new name is fitted from the same 20 by 108
    // frame.
    name->setFrame(QRectF(6 + 12.5, name->frame().y(), 20, 108));
    // One line per character, since the name is set vertically.
    name->setNumberOfLines(int(column.name.size()));
    name->setTextColor(column.isRequested ? Color::whiteColor() : Color::blackColor());
    name->setFont(column.isRequested ? Font::boldSystemFontOfSize(18) : Font::systemFontOfSize(14));
    name->setText(column.name);
    name->sizeToFit();
    // The pennant reaches 8 points left of the fitted name and 17 above it, is 35 wide, and is 30
    // points taller than the name.
    views.background->setFrame(QRectF(name->frame().x() - 8, name->frame().y() - 17, 35, name->frame().height() + 30));
    views.background->setImage(stationBackground(column.isRequested));
}

void Bus2StationSubViewController::showBus(View* block, ImageView*& bus, Label*& count, bool shown, bool stop,
                                           double xx, const QString& countText)
{
    // The views are hidden rather than removed, so the same views come back when a bus returns to
    // this column.
    if (!shown) {
        if (bus) {
            setHiddenIfChanged(bus, true);
            setHiddenIfChanged(count, true);
        }
        return;
    }
    if (!bus) {
        // The views are made on the first showing only. bus and count are references into the
        // column's views, so they are stored there.
        bus = busImageViewWithStop(stop, xx);
        const Image image = bus->image();
        // A standing bus's count goes under it, a running bus's over it, so that the counts of
        // neighbouring columns never meet.
        count = new Label(QRectF(0, 0, kColumnWidth, kCountHeight));
        count->setFont(Font::systemFontOfSize(kCountFontSize));
        count->setTextAlignment(TextAlignment::Center);
        count->setTextColor(Color::fromHex(QString::fromLatin1(stop ? "#db2e2e" : "#8ac310")));
        // Said with its station's name.
        count->setAccessibilityElementsHidden(true);
        const QPointF centre = bus->frame().center();
        const double shift = (image.height() + kCountHeight) / 2;
        // Worked numbers: a 20-point bus has its top at 60 - 14 - 20 = 26 and its centre at 36,
        // and the shift is (20 + 14) / 2 = 17. A standing bus's count is centred at 53, just under
        // it; a running bus's at 19, just over it.
        count->setCenter(QPointF(centre.x(), stop ? centre.y() + shift : centre.y() - shift));
        block->addSubview(bus);
        block->addSubview(count);
    }
    setHiddenIfChanged(bus, false);
    setHiddenIfChanged(count, false);
    setTextIfChanged(count, countText);
}

ImageView* Bus2StationSubViewController::busImageViewWithStop(bool stop, double xx)
{
    const Image image = Image::named(QString::fromLatin1(stop ? "arrivalwithw.png" : "unarrivalwithw.png"));
    // Above the road, with room for its count.
    auto* bus = new ImageView(QRectF(QPointF(xx + 1, kRoadTop - kCountHeight - image.height()), image.size()));
    bus->setImage(image);
    return bus;
}

View* Bus2StationSubViewController::roadAtIndex(int index) const
{
    return index >= 0 && index < _columns.size() ? _columns[index].road : nullptr;
}

ClickableUIlabel* Bus2StationSubViewController::nameLabelAtIndex(int index) const
{
    return index >= 0 && index < _columns.size() ? _columns[index].name : nullptr;
}

// ---- the boarding reminder

QString Bus2StationSubViewController::nearestBus() const
{
    // The nearest-bus text is built anew from the stored record on each raise.
    return EstationDisplay::initWithEstationFull(_estationFull).nearestBus;
}

void Bus2StationSubViewController::raiseReminder(const Column& column)
{
    // Once the rider has silenced the reminder, nothing happens. Otherwise a new alert is wanted
    // only while none is open.
    const BoardingReminder::State::Actions actions = _reminder.drawing(true);
    if (!actions.raised)
        return;
    const QString text = BoardingReminder::alertText(nearestBus(), column.name);
    // A new alert is also made when _alert is gone even though the state still counts one as open.
    if (actions.showAlert || !_alert) {
        _alert = AlertView::initWithTitle(QString::fromUtf8(BoardingReminder::kAlertTitle), text, this,
                                          QStringLiteral("确定"));
        _alert->show();
    }
    // The sound and the notification come with every raising drawing, not only with a new alert.
    playSounds();
    if (BoardingReminder::notifiesWithBadge(Application::sharedApplication().applicationIconBadgeNumber()))
        CommonUtils::notifyBackgroundWithMessage(QString::fromUtf8(BoardingReminder::kNotificationText));
}

void Bus2StationSubViewController::playSounds()
{
    SystemSounds& sounds = SystemSounds::shared();
    switch (BoardingReminder::soundForMode(BusSettings::getSettingMode())) {
    case BoardingReminder::Sound::SystemSound: sounds.playSystemSound(BoardingReminder::kSystemSoundId); break;
    case BoardingReminder::Sound::AppSound:
        // The app's sound is played only when loading it gave a non-zero id.
        if (const SystemSoundID sound
            = sounds.createSystemSoundWithResource(QStringLiteral("tolvo"), QStringLiteral("mp3")))
            sounds.playAlertSound(sound);
        break;
    case BoardingReminder::Sound::Vibration: sounds.playSystemSound(SystemSounds::kSystemSoundVibrate); break;
    case BoardingReminder::Sound::Silent: break;
    }
}

void Bus2StationSubViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    // Only this strip's reminder alert updates the reminder state, and button 0 silences it until
    // reset. Every other alert goes to the base class.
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
    // Any other order shows its message in a dialog and refuses the choice.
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
    // With a get-off station set, the new boarding station must pass orderOf against it. A get-off
    // station found at index 0 is not checked.
    if (_offStaId != 0) {
        const int c = indexOfStation(stations, _offStaId);
        if (c != 0 && !isReqestAllowOffIndex(c, int(tag)))
            return;
    }
    _sid = stations[tag].stationId;
    // A new boarding station lets the toast and the reminder come again.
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
    // The get-off choice is checked against the boarding station's index in the stored record.
    const int on = indexOfStation(stations, _estationFull.reqStaId);
    if (!isReqestAllowOffIndex(index, on))
        return;
    const StationTypePos station = stations[index];
    // The result is stored both here and in the record, so the redraw and later layouts show the
    // same get-off station.
    _offStaId = toggledGetOff(station.stationId, _offStaId);
    _estationFull.offSid = _offStaId;
    updateScrollView();
    if (CallBackDelegate* owner = delegate.get())
        owner->callBackToChangeSid(_sid, _offStaId);
    // The server's "pos" is [longitude, latitude].
    // Stations drawn from the static data carry their position as texts instead.
    const float lat = float(station.pos.size() > 1 ? station.pos[1] : station.lat.toDouble());
    const float lon = float(station.pos.size() > 1 ? station.pos[0] : station.lon.toDouble());
    // The app delegate gets the get-off id together with the station's position and name.
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->notifyWithoffId(_offStaId, lat, lon, station.name);
}

void Bus2StationSubViewController::callBackWithKeyWord(const QString& keyWord)
{
    // Only the "location" keyword clears the get-off station. The strip is then redrawn without it
    // and reported to the owner as 0.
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
    // The refresh icon and the time label are made once and brought to the front on each update,
    // so views added later never cover them.
    if (!_reFreshimv) {
        const Image icon = Image::named(QStringLiteral("icon_stop_refresh"));
        _reFreshimv = new ImageView(
            QRectF(QPointF(view()->width() - 80, view()->height() - icon.height() - 5), icon.size()));
        _reFreshimv->setImage(icon);
        _timeLabel = new Label(QRectF(_reFreshimv->frame().right() + 2, _reFreshimv->frame().y() - 2, 100, 20));
        _timeLabel->setBackgroundColor(Color::clearColor());
        _timeLabel->setTextColor(Color::grayColor());
        _timeLabel->setFont(Font::systemFontOfSize(13));
        view()->addSubview(_reFreshimv);
        view()->addSubview(_timeLabel);
    }
    view()->bringSubviewToFront(_reFreshimv);
    view()->bringSubviewToFront(_timeLabel);
    // The label shows the time at which the last record was set.
    _timeLabel->setText(CommonUtils::currentTimeHMS());
}
