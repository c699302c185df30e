/*
 * Runs the line screen. It opens in one of three ways: a line id with a position and name, a
 * search keyword, or a line id with a station id. When a line id is known, it first fills the
 * header and station table from the city's static database, then asks the real-time server and
 * merges the answer into _estationFull. A payload with a "type" is a line, which refreshes title,
 * header, table, stored ids and the favourite mark; any other payload is a list of candidate
 * lines, offered in a chooser. A repeating timer runs between viewWillAppear and viewWillDisappear
 * and resends whichever question fits the current state.
 */
#include "Classes/Bus/StaSelectViewController.h"

#include "Classes/App/BusSettings.h"
#include "Classes/App/ReplyCheck.h"
#include "Classes/App/ScreenMakers.h"
#include "Classes/Bus/LineScreenParts.h"
#include "Classes/Bus/StaSelectRules.h"
#include "Classes/Bus/StaSelectSubTableViewController.h"
#include "Classes/Data/Model/EstationDisplay.h"
#include "Classes/Data/ReplyValues.h"
#include "Classes/Widget/ImageLabel.h"
#include "Platform/Core/Timer.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Toast.h"

StaSelectViewController::StaSelectViewController()
    : _db(std::make_unique<FMDBCityStaticBusData>()), _dbCollect(std::make_unique<FMDBUserData>())
{
}

StaSelectViewController::~StaSelectViewController()
{
    // stopTimeMethod invalidates the repeating timer and queues its deletion before the screen
    // goes away.
    stopTimeMethod();
    // Only a chooser that still exists is deleted.
    if (_alert)
        delete _alert.data();
}

StaSelectViewController* StaSelectViewController::initWithLid(int lid, double lat, double lon, const QString& lineName)
{
    auto* screen = new StaSelectViewController();
    screen->_lid = lid;
    screen->_lat = lat;
    screen->_lon = lon;
    screen->_lineName = lineName;
    return screen;
}

StaSelectViewController* StaSelectViewController::initWithKeyword(const QString& keyword, double lat, double lon)
{
    auto* screen = new StaSelectViewController();
    screen->_keyword = keyword;
    screen->_lat = lat;
    screen->_lon = lon;
    return screen;
}

// This opener sets no position; with both ids set, the questions it leads to use lineAtStationUrl,
// which sends no position.
StaSelectViewController* StaSelectViewController::initWithLid(int lid, int sid, const QString& keyword)
{
    auto* screen = new StaSelectViewController();
    screen->_lid = lid;
    screen->_sid = sid;
    screen->_keyword = keyword;
    return screen;
}

QString StaSelectViewController::baseUrl() const
{
    // With no current area the base is empty, and every URL is built on an empty base.
    return _currentAreaDetail ? _currentAreaDetail->api.url : QString();
}

void StaSelectViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    _fromToStation.clear();
    _currentTableView = new StaSelectSubTableViewController();
    addChildViewController(_currentTableView);
    _currentTableView->view()->setFrame(view()->bounds());
    view()->addSubview(_currentTableView->view());

    // With neither id, only a search by name can run; with no keyword either, the screen stays
    // empty.
    if (_lid == 0 && _sid == 0) {
        if (!_keyword.isEmpty())
            getDataFromNetWorkWithKeyword(_keyword, _lat, _lon);
        return;
    }
    // The database fill comes first, so stations appear before the server answers.
    fillFromDatabase(QString::number(_lid));
    // With both ids the screen asks for the line at that station. Otherwise it asks by id with the
    // position and sends the opening line name, or the keyword when there is none.
    if (_lid != 0 && _sid != 0)
        getDataFromNetWorkWithLid(_lid, _sid);
    else
        getDataFromNetWorkWithLid(_lid, _lat, _lon, _lineName.isEmpty() ? _keyword : _lineName);
}

void StaSelectViewController::viewWillAppear(bool animated)
{
    BaseTitleClickableViewController::viewWillAppear(animated);
    // Stopping before starting keeps only one repeating timer even if the screen appears twice in
    // a row; refreshTimer then asks once at once instead of waiting a full interval.
    stopTimeMethod();
    startTimerMethod();
    refreshTimer();
}

void StaSelectViewController::viewDidAppear(bool animated)
{
    BaseTitleClickableViewController::viewDidAppear(animated);
    isCollected();
}

void StaSelectViewController::viewWillDisappear(bool animated)
{
    BaseTitleClickableViewController::viewWillDisappear(animated);
    stopTimeMethod();
}

void StaSelectViewController::selfNavigationBackItem()
{
    BaseTitleClickableViewController::selfNavigationBackItem();
    setUpBarButtonWithType(BarButtonKindSettingAndCollect, &StaSelectViewController::GoToSettingViewController,
                           &StaSelectViewController::collectBtnAction);
    // The bar buttons were just rebuilt, so the current favourite image is applied to them again.
    changeCollectImg(_isCollected);
}

// ---- the database picture

void StaSelectViewController::fillFromDatabase(const QString& lineId)
{
    EstationFull record = LineScreenParts::staticLineRecord(*_db, lineId, _sid);
    // An empty line name means the database has no such line, and the current picture is left as
    // it is.
    if (record.lineHome.lineInLineHomeFull.name.isEmpty())
        return;
    _estationFull = record;
    _keyword = _estationFull.lineHome.lineInLineHomeFull.name;
    showTitle(_keyword);
    updateFromToStation();
    setUpHeaderView();
    _currentTableView->setUpTableViewDataWithEstationFull(_estationFull);
}

void StaSelectViewController::updateFromToStation()
{
    const QList<StationTypePos>& stations = _estationFull.lineHome.staInLineHome;
    // The from/to pair is set only when there are at least two stations; collectBtnAction saves it
    // with a favourite.
    if (stations.size() > 1)
        _fromToStation = {stations.first().name, stations.last().name};
}

// ---- the header

void StaSelectViewController::showTitle(const QString& text)
{
    setTitle(text);
    setTitleViewWithTitleTextWithoutIcon(text);
}

QString StaSelectViewController::LastStation() const
{
    const QList<StationTypePos>& stations = _estationFull.lineHome.staInLineHome;
    return stations.isEmpty() ? QString() : stations.last().name;
}

QString StaSelectViewController::FirstAndLastTime() const
{
    return EstationDisplay::initWithEstationFull(_estationFull).firstAndLastTime;
}

QString StaSelectViewController::nextTime() const
{
    return EstationDisplay::initWithEstationFull(_estationFull).nextTime;
}

QString StaSelectViewController::price() const
{
    return EstationDisplay::initWithEstationFull(_estationFull).price;
}

QString StaSelectViewController::nearestBus() const
{
    return EstationDisplay::initWithEstationFull(_estationFull).nearestBus;
}

void StaSelectViewController::setUpHeaderView()
{
    // The header is built once; later calls only refresh its texts. Its three rows show the next
    // departure, the first and last times, and the ticket price.
    if (!_headView) {
        _headView = new LineScreenParts::LineHeaderView(view()->width(), 9);
        _nextBus = _headView->addRow(QRectF(5, 51, 160, 30), QStringLiteral("icon_stop_departure"));
        _bus = _headView->addRow(QRectF(160, 51, 160, 30), QStringLiteral("icon_stop_firstlast"));
        _ticket = _headView->addRow(QRectF(5, 82, 160, 30), QStringLiteral("icon_stop_ticket"));
        _switchBus = _headView->switchButton();
        _switchBus->addTarget(this, &StaSelectViewController::changeDirection, ControlEventTouchUpInside);
        view()->addSubview(_headView);
    }
    // Opened by name, the direction is unknown until the server names the line.
    _headView->setLastStation(LastStation());
    _nextBus->setText(nextTime());
    _bus->setText(FirstAndLastTime());
    _ticket->setText(price());
}

// ---- requests

void StaSelectViewController::getDataFromNetWorkWithLid(int lid, double lat, double lon, const QString& lineName)
{
    startNetWorkWithUrl(StaSelectRules::lineByIdUrl(baseUrl(), lid, lon, lat, lineName),
                        &StaSelectViewController::netWorkFinish);
}

void StaSelectViewController::getDataFromNetWorkWithLid(int lid, int sid)
{
    startNetWorkWithUrl(StaSelectRules::lineAtStationUrl(baseUrl(), lid, sid), &StaSelectViewController::netWorkFinish);
}

void StaSelectViewController::netWorkRequestFail(const NetworkRequest& request)
{
    // A failure restores the switch's full opacity before the base class handles it.
    markSwitchAsking(false);
    BaseTitleClickableViewController::netWorkRequestFail(request);
}

void StaSelectViewController::getDataFromNetWorkWithKeyword(const QString& keyword, double lat, double lon)
{
    // A question by name replaces whatever the screen had out, the switch's included.
    markSwitchAsking(false);
    startNetWorkWithUrl(StaSelectRules::lineByNameUrl(baseUrl(), keyword, lon, lat),
                        &StaSelectViewController::netWorkFinish);
}

void StaSelectViewController::netWorkFinish(const NetworkRequest& request)
{
    // Any answer ends the switch's waiting look, even one that is then rejected.
    markSwitchAsking(false);
    const std::optional<LineReplyReader::Reply> reply = checkedLineReply(request);
    if (!reply)
        return;
    showReply(reply->reply, reply->lists);
}

void StaSelectViewController::showReply(const QJsonObject& reply, const LineLists& lists)
{
    const QJsonObject result = ReplyCheck::payloadOf(reply);
    const QJsonValue type = result.value(QStringLiteral("type"));
    // A "type" that is present and not null marks a line reply; anything else is read as a list of
    // candidate lines.
    if (!type.isUndefined() && !type.isNull()) {
        // What the reply lacks, or gives with the wrong type, stays as shown.
        _estationFull = ReplyValues::refreshedLine(_estationFull, result, lists);
        _keyword = _estationFull.lineHome.lineInLineHomeFull.name;
        // A merged line id of 0 keeps the previous id, so the screen does not fall back to asking
        // by name.
        if (_estationFull.lineHome.lineInLineHomeFull.lineId != 0)
            _lid = _estationFull.lineHome.lineInLineHomeFull.lineId;
        showTitle(_keyword);
        setUpHeaderView();
        updateFromToStation();
        _currentTableView->setUpTableViewDataWithEstationFull(_estationFull);
        // Stored lines follow only a reply that names its line with a valid id.
        const std::optional<ReplyValues::NamedLine> named = ReplyValues::namedLine(result);
        // The flag limits renumbering of history and favourites to the first named reply this
        // screen receives.
        if (!_isNoFirstTimeGetDataFromNetwork && named) {
            _isNoFirstTimeGetDataFromNetwork = true;
            updataHistoryLineId(*named);
        }
        isCollected();
        return;
    }
    _estationFuzzy = EStationFuzzy::initWithDictionary(result);
    // An empty candidate list with a non-empty message changes nothing. With no message, the line
    // is reported missing and the screen closes after one second.
    if (_estationFuzzy.lineTypeRuns.isEmpty()) {
        const QJsonValue message = reply.value(QStringLiteral("message"));
        if (!message.isString() || message.toString().isEmpty()) {
            // The screen closes: the name is not asked again meanwhile.
            stopTimeMethod();
            Toast::showText(QStringLiteral("不存在此线路"));
            Timer::after(1.0, this, [this] { popView(); });
        }
        return;
    }
    chooseLine(_estationFuzzy);
    isCollected();
}

// ---- refresh

void StaSelectViewController::refreshTimer()
{
    // The question depends on the state: no id asks by name, a station id asks for the line at
    // that station, and otherwise the screen asks by id.
    if (_lid == 0) {
        // Opened by name, no line is shown until an answer names one: the name is asked again,
        // as every other question of the screen is after a failure. Not while the rider has the
        // chooser of its lines in front of them: that answer came.
        if (!_keyword.isEmpty() && !_alert)
            refreshWithUrl(StaSelectRules::lineByNameUrl(baseUrl(), _keyword, _lon, _lat),
                           &StaSelectViewController::netWorkFinish);
        return;
    }
    if (_sid != 0) {
        refreshWithUrl(StaSelectRules::lineAtStationUrl(baseUrl(), _lid, _sid),
                       &StaSelectViewController::netWorkFinish);
        return;
    }
    // Opened by name there is no opening name: the shown line's name goes as "lname".
    refreshWithUrl(StaSelectRules::lineByIdUrl(baseUrl(), _lid, _lon, _lat, _lineName.isEmpty() ? _keyword : _lineName),
                   &StaSelectViewController::netWorkFinish);
}

void StaSelectViewController::startTimerMethod()
{
    // The timer repeats at the interval from BusSettings and calls refreshTimer each time.
    _refreshTimer = Timer::scheduledTimerWithTimeInterval(BusSettings::refreshTimeInterval(), this,
                                                          &StaSelectViewController::refreshTimer, true);
}

void StaSelectViewController::stopTimeMethod()
{
    if (_refreshTimer) {
        // invalidate stops further firing and deleteLater frees the timer afterwards; the pointer
        // is cleared even when there was no timer.
        _refreshTimer->invalidate();
        _refreshTimer->deleteLater();
    }
    _refreshTimer = nullptr;
}

Timer* StaSelectViewController::currentRefreshTimer() const
{
    return _refreshTimer;
}

// ---- direction

void StaSelectViewController::changeDirection()
{
    // An opposite id of 0 means no other direction is known, so the tap does nothing.
    if (_estationFull.oppsite.lid == 0)
        return;
    _lid = _estationFull.oppsite.lid;
    _sid = _estationFull.oppsite.sid;
    _keyword = _estationFull.lineHome.lineInLineHomeFull.name;
    // Both ids are set before these calls, because fillFromDatabase reads _sid as well as the line
    // id. The request goes out first, then the static picture of the other direction fills the
    // screen.
    ChangeNetwork();
    ChangeDataBase();
    isCollected();
}

void StaSelectViewController::ChangeNetwork()
{
    getDataFromNetWorkWithLid(_lid, _sid);
    // The static picture of the other direction shows at once, its buses only with the answer:
    // until then the switch shows that the tap was taken.
    markSwitchAsking(true);
}

void StaSelectViewController::markSwitchAsking(bool asking)
{
    if (_switchBus)
        _switchBus->setAlpha(asking ? kSwitchAskingAlpha : 1.0);
}

void StaSelectViewController::ChangeDataBase()
{
    fillFromDatabase(QString::number(_lid));
}

// ---- favourite

void StaSelectViewController::isCollected()
{
    // A line id of 0 never counts as collected.
    _isCollected = _lid != 0 && _dbCollect->isCollectedWithIntLid(_lid);
    changeCollectImg(_isCollected);
}

bool StaSelectViewController::deleteCollected()
{
    return _dbCollect->deleteCollectionWithLid(_lid);
}

void StaSelectViewController::collectBtnAction()
{
    // A collected line is deleted; otherwise it is saved with the keyword, id and from/to pair.
    // LineScreenParts decides the resulting collected flag and the toast text.
    const LineScreenParts::FavouriteToggle toggle = _isCollected
        ? LineScreenParts::afterDelete(deleteCollected())
        : LineScreenParts::saveFavourite(*_dbCollect, _keyword, _lid, _fromToStation);
    _isCollected = toggle.collected;
    changeCollectImg(_isCollected);
    Toast::showText(toggle.toast);
}

void StaSelectViewController::updataHistoryLineId(const ReplyValues::NamedLine& line)
{
    const QString shown = QString::number(line.id);
    for (const LineHistory& row : _dbCollect->selectLinesHistory()) {
        // Only rows with the same line name are moved, and only when shouldRenumber agrees; for
        // example, stored "10011" becomes "20011".
        if (row.lineName == line.name && StaSelectRules::shouldRenumber(row.lineId, shown))
            _dbCollect->updateLineHistoryIdByLid(row.lineId, shown);
    }
    for (const LineCollection& row : _dbCollect->getAllCollection()) {
        // Favourites hold their id as a number, so it is turned into text before shouldRenumber
        // compares it.
        const QString stored = QString::number(row.lineId);
        if (row.name == line.name && StaSelectRules::shouldRenumber(stored, shown))
            _dbCollect->updateLineCollectionIdByLid(stored, shown);
    }
}

// ---- the line chooser

void StaSelectViewController::chooseLine(const EStationFuzzy& fuzzy)
{
    const QStringList names = LineScreenParts::candidateNames(fuzzy);
    if (names.isEmpty())
        return;
    // The chooser is kept in _alert; while it exists, refreshTimer does not ask by name.
    CustomiziedAlertForIOS7::showInSlot(_alert, names, this, view());
}

void StaSelectViewController::CustomizedAlertViewDidSelect(long index)
{
    // The slot is released first, so later refreshes can ask by name again even when the index is
    // rejected.
    CustomiziedAlertForIOS7::releaseSlot(_alert);
    // An index outside the candidate list only closes the chooser.
    if (index < 0 || index >= _estationFuzzy.lineTypeRuns.size())
        return;
    // Until its answer shows the line, the picked name is the one asked again.
    _keyword = _estationFuzzy.lineTypeRuns.at(index).name;
    getDataFromNetWorkWithKeyword(_keyword, _lat, _lon);
}

void StaSelectViewController::popView()
{
    NavigationController* nav = navigationController();
    // The screen pops only while it is on top, so a delayed call after the rider has moved on
    // leaves other screens alone.
    if (nav && nav->topViewController() == this)
        nav->popViewControllerAnimated(true);
}

void StaSelectViewController::GoToSettingViewController()
{
    ScreenMakers::pushSettingScreen(navigationController());
}
