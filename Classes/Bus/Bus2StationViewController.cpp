/*
 * Drives the line-at-station screen. It asks for a line in one of three ways: by line and station,
 * by line and position, or by name. Every answer goes through netWorkFinish into showReply, which
 * does one of three things: refreshes the held EstationFull and hands it to the header and the
 * station strip, opens a chooser of candidate lines, or shows the dialog that closes the screen.
 * viewDidLoad draws a first picture from the static database before any answer arrives.
 * viewWillAppear restarts a repeating refresh timer that is also registered with the application
 * delegate, and viewWillDisappear and the destructor stop it. The strip reports new boarding and
 * get-off stations through callBackToChangeSid, and direction changes and line-sheet picks switch
 * _lid and _sid and ask again.
 */
#include "Classes/Bus/Bus2StationViewController.h"

#include "Classes/App/BusSettings.h"
#include "Classes/App/ReplyCheck.h"
#include "Classes/App/ScreenMakers.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Bus/Bus2StationRules.h"
#include "Classes/Bus/Bus2StationSubViewController.h"
#include "Classes/Bus/LineScreenParts.h"
#include "Classes/Bus/StaSelectRules.h"
#include "Classes/Data/Model/EstationDisplay.h"
#include "Classes/Data/ReplyValues.h"
#include "Classes/Widget/DialogUtils.h"
#include "Classes/Widget/ImageLabel.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Toast.h"

// Both stores are owned by the screen for its whole life: the static line data feeds
// fillFromDatabase and the user data holds favourites.
Bus2StationViewController::Bus2StationViewController()
    : _db(std::make_unique<FMDBCityStaticBusData>()), _dbCollect(std::make_unique<FMDBUserData>())
{
}

Bus2StationViewController::~Bus2StationViewController()
{
    // Stopped first, so the repeating timer cannot tick into a screen that is being torn down.
    stopTimeMethod();
    // The keep-alive must not fire a screen that has gone: the registration is ours to clear
    // unless a later screen has registered its own timer since.
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate()) {
        Timer* registered = app->busArrayNotifyTimer();
        // A null registration counts as ours too, so the background flag is cleared in that case
        // as well.
        if (!registered || registered == _registeredTimer.data()) {
            app->setBusArrayNotifyTimer(nullptr);
            app->setNeedBackgroundExec(false);
        }
        // The listener is cleared only while it still points at this screen; a later screen's
        // registration stays.
        if (app->delegate.get() == static_cast<CallBackDelegate*>(this))
            app->delegate = nullptr;
    }
    // The guarded pointer is null if the chooser is already gone, so only a live chooser is
    // deleted.
    if (_alert)
        delete _alert.data();
    if (_lineSheet) {
        // The delegate is dropped before dismissing, so the dismissal cannot report a click to
        // this dying screen.
        _lineSheet->setDelegate(nullptr);
        _lineSheet->dismissWithClickedButtonIndex(_lineSheet->cancelButtonIndex(), false);
    }
}

// With both lid and sid set, viewDidLoad draws the database picture and sends the line-at-station
// request.
Bus2StationViewController* Bus2StationViewController::initWithLid(int lid, int sid, const QString& keyword)
{
    auto* screen = new Bus2StationViewController();
    screen->_lid = lid;
    screen->_sid = sid;
    screen->_keyword = keyword;
    return screen;
}

// The preset get-off station is replaced in viewDidLoad when the application delegate already
// holds a nonzero one.
Bus2StationViewController* Bus2StationViewController::initWithLid(int lid, int sid, int offId, const QString& keyword)
{
    Bus2StationViewController* screen = initWithLid(lid, sid, keyword);
    screen->_offStaId = offId;
    return screen;
}

// _sid stays 0 here, so viewDidLoad asks by line and position, and getDataFromNetWork does nothing
// until a choice sets _sid.
Bus2StationViewController* Bus2StationViewController::initWithLid(int lid, double lat, double lon)
{
    auto* screen = new Bus2StationViewController();
    screen->_lid = lid;
    screen->_lat = lat;
    screen->_lon = lon;
    return screen;
}

// With lid and sid both 0, viewDidLoad asks by name only.
Bus2StationViewController* Bus2StationViewController::initWithKeyword(const QString& keyword, double lat, double lon)
{
    auto* screen = new Bus2StationViewController();
    screen->_keyword = keyword;
    screen->_lat = lat;
    screen->_lon = lon;
    return screen;
}

// Without an area detail the URL rules get an empty base.
QString Bus2StationViewController::baseUrl() const
{
    return _currentAreaDetail ? _currentAreaDetail->api.url : QString();
}

// ---- lifecycle

void Bus2StationViewController::viewDidLoad()
{
    BaseToolViewController::viewDidLoad();
    _fromToStation.clear();
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate()) {
        // From here the application delegate's "location" event reaches this screen; the
        // destructor clears it only if it is still ours.
        app->delegate = static_cast<CallBackDelegate*>(this);
        if (app->offID() != 0)
            _offStaId = app->offID();  // a get-off station armed earlier carries over
    }
    // The strip must exist before fillFromDatabase, which hands it the record.
    setUpScrollView();
    // Cases: lid 12 and sid 0 draw line "12" from the database and ask by position. lid 0 and sid
    // 5 draw "0" and also ask by position. The keyword is used only when both are 0.
    if (_lid != 0 || _sid != 0) {
        fillFromDatabase(QString::number(_lid));
        if (_lid != 0 && _sid != 0)
            getDataFromNetWorkWithLid(_lid, _sid);
        else
            getDataFromNetWorkWithLid(_lid, _lat, _lon);
    } else if (!_keyword.isEmpty()) {
        getDataFromNetWorkWithKeyword(_keyword, _lat, _lon);
    }
}

void Bus2StationViewController::viewWillAppear(bool animated)
{
    BaseToolViewController::viewWillAppear(animated);
    // Stopping before starting keeps a second appearance from leaving two repeating timers alive.
    stopTimeMethod();
    startTimerMethod();
    getDataFromNetWork();
}

void Bus2StationViewController::viewDidAppear(bool animated)
{
    BaseToolViewController::viewDidAppear(animated);
    // Rechecked on every appearance, so the collect icon follows the user data.
    isCollected();
}

void Bus2StationViewController::viewWillDisappear(bool animated)
{
    BaseToolViewController::viewWillDisappear(animated);
    // Only the local timer is invalidated; the application delegate's registration is left as it
    // is.
    stopTimeMethod();
}

void Bus2StationViewController::selfNavigationBackItem()
{
    BaseToolViewController::selfNavigationBackItem();
    setUpBarButtonWithType(BarButtonKindSettingAndCollect, &Bus2StationViewController::GoToSettingViewController,
                           &Bus2StationViewController::collectBtnAction);
    addPullDownBarButton();
    // Repaints the collect icon from the cached flag, which viewDidAppear later rechecks.
    changeCollectImg(_isCollected);
}

void Bus2StationViewController::setUpScrollView()
{
    // The strip is a child controller whose view fills this screen's bounds.
    _currentScrollView = new Bus2StationSubViewController();
    addChildViewController(_currentScrollView);
    _currentScrollView->view()->setFrame(view()->bounds());
    view()->addSubview(_currentScrollView->view());
    // This is how the strip's callBackToChangeSid reaches this screen.
    _currentScrollView->delegate = static_cast<CallBackDelegate*>(this);
}

// ---- the database picture

void Bus2StationViewController::fillFromDatabase(const QString& lineId)
{
    // A line missing from the static data gives a record without stations or name.
    _estationFull = LineScreenParts::staticLineRecord(*_db, lineId, _sid);
    // A get-off station set before loading wins over the record's.
    if (_offStaId != 0)
        _estationFull.offSid = _offStaId;
    // The keyword becomes the line's name, which is empty for a line missing from the static data.
    _keyword = _estationFull.lineHome.lineInLineHomeFull.name;
    setTitleViewWithTitleTextWithoutIcon(_keyword);
    updateFromToStation();
    setUpHeaderView();
    _currentScrollView->setEstationData(_estationFull, _isClickDirection);
    // The direction flag is handed over once and then reset, so only the first record after a
    // switch carries it.
    _isClickDirection = false;
}

void Bus2StationViewController::updateFromToStation()
{
    const QList<StationTypePos>& stations = _estationFull.lineHome.staInLineHome;
    // With fewer than two stations the previous pair stays, which is empty after viewDidLoad
    // cleared it.
    if (stations.size() > 1)
        _fromToStation = {stations.first().name, stations.last().name};
}

// ---- the header

QString Bus2StationViewController::LastStation() const
{
    const QList<StationTypePos>& stations = _estationFull.lineHome.staInLineHome;
    return stations.isEmpty() ? QString() : stations.last().name;
}

QString Bus2StationViewController::FirstAndLastTime() const
{
    // Each of these getters builds a fresh display from the whole record and keeps one field.
    return EstationDisplay::initWithEstationFull(_estationFull).firstAndLastTime;
}

QString Bus2StationViewController::nextTime() const
{
    return EstationDisplay::initWithEstationFull(_estationFull).nextTime;
}

QString Bus2StationViewController::price() const
{
    return EstationDisplay::initWithEstationFull(_estationFull).price;
}

QString Bus2StationViewController::nearestBus() const
{
    return EstationDisplay::initWithEstationFull(_estationFull).nearestBus;
}

QString Bus2StationViewController::currentStationName() const
{
    for (const StationTypePos& station : _estationFull.lineHome.staInLineHome) {
        // Matches against the requested station id and gives an empty name if no station has it.
        if (station.stationId == _estationFull.reqStaId)
            return station.name;
    }
    return QString();
}

void Bus2StationViewController::setUpHeaderView()
{
    // The header and its four rows are built once; later calls only refresh their texts.
    if (!_headView) {
        _headView = new LineScreenParts::LineHeaderView(view()->width(), 8);
        _nextBus = _headView->addRow(QRectF(6, 51, 160, 30), QStringLiteral("icon_stop_departure"));
        _bus = _headView->addRow(QRectF(160, 51, 160, 30), QStringLiteral("icon_stop_firstlast"));
        _nearestBus = _headView->addRow(QRectF(5, 82, 160, 30), QStringLiteral("icon_stop_bus"));
        _ticket = _headView->addRow(QRectF(160, 82, 160, 30), QStringLiteral("icon_stop_ticket"));
        _headView->switchButton()->addTarget(this, &Bus2StationViewController::changeDirection,
                                             ControlEventTouchUpInside);
        view()->addSubview(_headView);
    }
    _headView->setLastStation(LastStation());
    _nextBus->setText(nextTime());
    _bus->setText(FirstAndLastTime());
    _ticket->setText(price());
    const QString nearest = QStringLiteral("最近一辆:%1").arg(nearestBus());
    _nearestBus->setText(nearest);
    AttributedString nearestText(nearest);
    // "最近一辆:" is five characters, so only the bus text after it is red and larger; an argument
    // "3站" gives a size of 7 and a coloured range of 2 from offset 5.
    nearestText.addColor(Color::redColor(), 5, int(nearest.size()) - 5);
    nearestText.addFont(Font::systemFontOfSize(16), 5, int(nearest.size()) - 5);
    _nearestBus->setAttributedText(nearestText);
    // The header speaks as one sentence, the line and its direction with the nearest bus; the
    // nearest bus is not said a second time on its own.
    Label* direction = _headView->direction();
    // Whether the direction label has text decides which element speaks.
    const bool hasDirection = !direction->text().isEmpty();
    const QString line = _estationFull.lineHome.lineInLineHomeFull.name;
    direction->setAccessibilityLabel(QStringLiteral("%1 %2，%3").arg(line, direction->text(), nearest).trimmed());
    direction->setAccessibilityTraits(AccessibilityTraitHeader);
    // With a direction, the label reads the whole sentence and the nearest-bus row is hidden;
    // without one, the row stays readable on its own.
    direction->setIsAccessibilityElement(hasDirection);
    _nearestBus->setAccessibilityElementsHidden(hasDirection);
}

// ---- title and line list

void Bus2StationViewController::setTitleWithLineName()
{
    const QString name = _estationFull.lineHome.lineInLineHomeFull.name;
    // Without passing lines the title has no icon.
    if (_estationFull.linePassArray.isEmpty())
        setTitleViewWithTitleTextWithoutIcon(name);
    else
        setTitleViewWithTitleText(name);
}

void Bus2StationViewController::titleClick(Button* sender)
{
    showActionSheetWithItems(_estationFull.linePassArray, _estationFull.lineHome.lineInLineHomeFull.lineId);
    BaseToolViewController::titleClick(sender);
}

void Bus2StationViewController::showActionSheetWithItems(const QList<LineBase>& items, int currentLineId)
{
    Q_UNUSED(currentLineId);
    // With no passing lines a toast is shown in place of an empty sheet.
    if (items.isEmpty()) {
        Toast::showText(AppResources::localizedString(QStringLiteral("noLinePass")));
        return;
    }
    QStringList names;
    for (const LineBase& line : items)
        names.append(line.name);
    // Only one line sheet is open at a time; an older one is closed without animation.
    if (_lineSheet)
        _lineSheet->dismissWithClickedButtonIndex(_lineSheet->cancelButtonIndex(), false);
    _lineSheet = ActionSheet::initWithTitle(QStringLiteral("线路选择"), this, QStringLiteral("取消"), QString(), names);
    // The tag lets actionSheetClickedButtonAtIndex tell this sheet from the base class's sheets.
    _lineSheet->setTag(kLineSheetTag);
    _lineSheet->showInView(view());
}

void Bus2StationViewController::actionSheetClickedButtonAtIndex(ActionSheet* sheet, int buttonIndex)
{
    // Any other sheet is left to the base class.
    if (!sheet || sheet->tag() != kLineSheetTag) {
        BaseToolViewController::actionSheetClickedButtonAtIndex(sheet, buttonIndex);
        return;
    }
    const QList<LineBase>& lines = _estationFull.linePassArray;
    // An index outside the line list is the cancel button and changes nothing.
    if (buttonIndex < 0 || buttonIndex >= lines.size())
        return;  // "取消"
    const LineBase picked = lines[buttonIndex];
    // Picking the line already shown changes nothing.
    if (picked.lineId == _estationFull.lineHome.lineInLineHomeFull.lineId)
        return;
    // The boarding-reminder cancel and the scroll lock are reset so the new line starts fresh.
    _currentScrollView->setIsCancelRemind(false);
    _currentScrollView->setHadScrollLock(false);
    // _sid and _lid are set right after the request, in time for the next timer tick.
    getDataFromNetWorkWithLid(picked.lineId, picked.sid);
    _sid = picked.sid;
    _lid = picked.lineId;
}

// ---- requests

void Bus2StationViewController::getDataFromNetWorkWithLid(int lid, int sid)
{
    startNetWorkWithUrl(StaSelectRules::lineAtStationUrl(baseUrl(), lid, sid),
                        &Bus2StationViewController::netWorkFinish);
}

void Bus2StationViewController::getDataFromNetWorkWithLid(int lid, double lat, double lon)
{
    // The position goes to the URL rule as longitude first, then latitude.
    startNetWorkWithUrl(Bus2StationRules::lineAndPositionUrl(baseUrl(), lid, lon, lat),
                        &Bus2StationViewController::netWorkFinish);
}

void Bus2StationViewController::getDataFromNetWorkWithKeyword(const QString& keyword, double lat, double lon)
{
    startNetWorkWithUrl(StaSelectRules::lineByNameUrl(baseUrl(), keyword, lon, lat),
                        &Bus2StationViewController::netWorkFinish);
}

void Bus2StationViewController::getDataFromNetWork()
{
    // Refreshing goes on under the failure dialog: in the background nobody taps it, and a bus
    // that comes after one lost answer must still raise the boarding reminder.
    if (_lid == 0 || _sid == 0)
        return;
    // A slow answer is waited for: the strip would otherwise never see a bus coming, nor raise the
    // boarding reminder for it.
    refreshWithUrl(StaSelectRules::lineAtStationUrl(baseUrl(), _lid, _sid), &Bus2StationViewController::netWorkFinish);
}

void Bus2StationViewController::netWorkFinish(const NetworkRequest& request)
{
    // An empty result means the request or its reply failed the check.
    const std::optional<LineReplyReader::Reply> reply = checkedLineReply(request);
    if (!reply) {
        // Marked as a failed answer, so a later good answer takes the dialog back.
        showClosingDialog(AppResources::localizedString(QStringLiteral("NetworkFail")), true);
        return;
    }
    // A good answer first takes back a failure dialog, then finishes the base class's network
    // state, then is shown.
    takeBackFailureDialog();
    networkFinish();
    showReply(reply->reply, reply->lists);
}

void Bus2StationViewController::showClosingDialog(const QString& message, bool failedAnswer)
{
    // Only one closing dialog exists at a time; a second failure adds nothing and keeps the first
    // dialog's kind.
    if (_failAlert)
        return;
    _failAlert = DialogUtils::createDialogWithDelegate(this, message, kPopAlertTag);
    _failAlertTellsFailedAnswer = failedAnswer;
}

void Bus2StationViewController::takeBackFailureDialog()
{
    // Only a failed answer is taken back by a good one. The server's word that it does not know
    // the line stays until the rider leaves.
    if (!_failAlert || !_failAlertTellsFailedAnswer)
        return;
    AlertView* alert = _failAlert.data();
    // The slot is cleared first, so the next failure can open a fresh dialog.
    _failAlert = nullptr;
    // Without a word to this screen: the rider did not choose to leave it.
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
}

void Bus2StationViewController::showReply(const QJsonObject& reply, const LineLists& lists)
{
    const QJsonObject result = ReplyCheck::payloadOf(reply);
    const QJsonValue type = result.value(QStringLiteral("type"));
    // A payload with a "type" value is a full line record; anything else is read as a list of
    // candidate lines.
    if (!type.isUndefined() && !type.isNull()) {
        // What the reply lacks, or gives with the wrong type, stays as shown.
        _estationFull = ReplyValues::refreshedLine(_estationFull, result, lists);
        // The get-off station is the screen's own, never the server's: a cleared one must not
        // come back with the record it was cleared from.
        _estationFull.offSid = _offStaId;
        _keyword = _estationFull.lineHome.lineInLineHomeFull.name;
        // A reply without a line id keeps the current _lid.
        if (_estationFull.lineHome.lineInLineHomeFull.lineId != 0)
            _lid = _estationFull.lineHome.lineInLineHomeFull.lineId;
        updateFromToStation();
        setUpHeaderView();
        setTitleWithLineName();
        isCollected();
        _currentScrollView->setEstationData(_estationFull, _isClickDirection);
        _isClickDirection = false;
        return;
    }
    _estationFuzzy = EStationFuzzy::initWithDictionary(result);
    // Candidate lines open the chooser, and the rider's pick comes back in
    // CustomizedAlertViewDidSelect.
    if (!_estationFuzzy.lineTypeRuns.isEmpty()) {
        chooseLine(_estationFuzzy);
        return;
    }
    // The message is read from the top-level reply, not the payload, and a fixed text stands in
    // when it is missing or empty.
    const QJsonValue message = reply.value(QStringLiteral("message"));
    const QString text = message.isString() ? message.toString() : QString();
    showClosingDialog(text.isEmpty() ? QStringLiteral("不存在此线路") : text, false);
}

// ---- refresh

void Bus2StationViewController::startTimerMethod()
{
    // The timer repeats at the interval from the settings and calls getDataFromNetWork on every
    // tick.
    _refreshTimer = Timer::scheduledTimerWithTimeInterval(BusSettings::refreshTimeInterval(), this,
                                                          &Bus2StationViewController::getDataFromNetWork, true);
    // Remembers which timer this screen registered, for the destructor's ownership check.
    _registeredTimer = _refreshTimer;
    // The first tick is due at once, not one interval on. It ticks here rather than on the next
    // pass of the run loop: a request then waits for the one already on its way, and an answer
    // that came in between would bring a second, needless one.
    _refreshTimer->fire();
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate()) {
        app->setBusArrayNotifyTimer(_refreshTimer);
        app->setNeedBackgroundExec(true);
    }
}

void Bus2StationViewController::stopTimeMethod()
{
    // The guarded pointer is null if the timer is already gone.
    if (_refreshTimer)
        _refreshTimer->invalidate();
    _refreshTimer = nullptr;
}

// ---- the strip's reports

void Bus2StationViewController::callBackToChangeSid(int sid, int offID)
{
    _sid = sid;
    _offStaId = offID;
    // Only the station is told: arming and disarming are the strip's. The "location" event
    // comes here before the delegate's alert is built, which needs the armed station's name.
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->setOffID(offID);
    // The new boarding station is fetched at once instead of waiting for the next tick.
    getDataFromNetWork();
}

// ---- direction

void Bus2StationViewController::changeDirection()
{
    // A line with no opposite direction leaves the switch button doing nothing.
    if (_estationFull.oppsite.lid == 0)
        return;
    _lid = _estationFull.oppsite.lid;
    _sid = _estationFull.oppsite.sid;
    // fillFromDatabase replaces this name with the new direction's.
    _keyword = _estationFull.lineHome.lineInLineHomeFull.name;
    _isClickDirection = true;
    _currentScrollView->setIsCancelRemind(false);
    // The request is sent first, then the database picture is drawn at once. Because
    // fillFromDatabase resets _isClickDirection, only the database record reaches the strip with
    // the flag set, and the later answer gets it cleared.
    ChangeNetwork();
    ChangeDataBase();
    isCollected();
}

void Bus2StationViewController::ChangeNetwork()
{
    getDataFromNetWorkWithLid(_lid, _sid);
}

void Bus2StationViewController::ChangeDataBase()
{
    fillFromDatabase(QString::number(_lid));
}

// ---- favourite and settings

void Bus2StationViewController::isCollected()
{
    // A line id of 0 never counts as collected and is not looked up.
    _isCollected = _lid != 0 && _dbCollect->isCollectedWithIntLid(_lid);
    changeCollectImg(_isCollected);
}

bool Bus2StationViewController::deleteCollected()
{
    return _dbCollect->deleteCollectionWithLid(_lid);
}

void Bus2StationViewController::collectBtnAction()
{
    // Deletes when collected, otherwise saves the keyword, line id and end stations; the result
    // gives the new state and the toast text.
    const LineScreenParts::FavouriteToggle toggle = _isCollected
        ? LineScreenParts::afterDelete(deleteCollected())
        : LineScreenParts::saveFavourite(*_dbCollect, _keyword, _lid, _fromToStation);
    _isCollected = toggle.collected;
    changeCollectImg(_isCollected);
    Toast::showText(toggle.toast);
}

void Bus2StationViewController::GoToSettingViewController()
{
    ScreenMakers::pushSettingScreen(navigationController());
}

// ---- the line chooser and the dialogs

void Bus2StationViewController::chooseLine(const EStationFuzzy& fuzzy)
{
    const QStringList names = LineScreenParts::candidateNames(fuzzy);
    // Without candidate names no chooser is shown.
    if (names.isEmpty())
        return;
    CustomiziedAlertForIOS7::showInSlot(_alert, names, this, view());
}

void Bus2StationViewController::CustomizedAlertViewDidSelect(long index)
{
    // The chooser's slot is released first, whatever the index.
    CustomiziedAlertForIOS7::releaseSlot(_alert);
    // An index outside the candidates does nothing.
    if (index < 0 || index >= _estationFuzzy.lineTypeRuns.size())
        return;
    // The chosen candidate is asked for by name at the stored position.
    getDataFromNetWorkWithKeyword(_estationFuzzy.lineTypeRuns.at(index).name, _lat, _lon);
}

void Bus2StationViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    // The slot is cleared before the base class handles the button, so a closed failure dialog is
    // never taken back again.
    if (alertView && alertView == _failAlert.data())
        _failAlert = nullptr;
    BaseToolViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
}
