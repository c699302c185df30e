#include "Classes/Bus/StaSelectViewController.h"

#include "Classes/App/BusSettings.h"
#include "Classes/App/ReplyCheck.h"
#include "Classes/Bus/BusScreenMakers.h"
#include "Classes/Bus/StaSelectRules.h"
#include "Classes/Bus/StaSelectSubTableViewController.h"
#include "Classes/Data/Model/EstationDisplay.h"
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
    stopTimeMethod();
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
    setUpHeaderView();

    if (_lid == 0 && _sid == 0) {
        if (!_keyword.isEmpty())
            getDataFromNetWorkWithKeyword(_keyword, _lat, _lon);
        return;
    }
    fillFromDatabase(QString::number(_lid));
    if (_lid != 0 && _sid != 0)
        getDataFromNetWorkWithLid(_lid, _sid);
    else
        getDataFromNetWorkWithLid(_lid, _lat, _lon, _lineName.isEmpty() ? _keyword : _lineName);
}

void StaSelectViewController::viewWillAppear(bool animated)
{
    BaseTitleClickableViewController::viewWillAppear(animated);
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
    changeCollectImg(_isCollected);
}

// ---- the database picture

void StaSelectViewController::fillFromDatabase(const QString& lineId)
{
    const StationTypePosWithLineMsg line = _db->selectLineWithLineID(lineId);
    if (line.LineName.isEmpty())
        return;
    _estationFull = EstationFull::initWithLineHomeFullWithStations(line.stations);
    LineInLineHomeFull& header = _estationFull.lineHome.lineInLineHomeFull;
    header.name = line.LineName;
    header.fistTime = line.LineFirstTime;
    header.lastTime = line.LineLastTime;
    header.lineId = line.LineID.toInt();
    _estationFull.reqStaId = _sid;
    _estationFull.oppsite.lid = _db->selectOppositeLineIDWithLineID(lineId).toInt();
    QString requested;
    for (const StationTypePos& station : line.stations) {
        if (station.stationId == _sid)
            requested = station.name;
    }
    _estationFull.oppsite.sid = _db->selectOppositeStationIDWithLineID(lineId, line.LineName, requested).toInt();
    _keyword = line.LineName;
    showTitle(_keyword);
    updateFromToStation();
    setUpHeaderView();
    _currentTableView->setUpTableViewDataWithEstationFull(_estationFull);
}

void StaSelectViewController::updateFromToStation()
{
    const QList<StationTypePos>& stations = _estationFull.lineHome.staInLineHome;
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

void StaSelectViewController::setUpHeaderView()
{
    if (!_headView) {
        const double width = view()->width();
        _headView = new View(QRectF(0, 0, width, 110));
        _headView->setBackgroundColor(Color::whiteColor());
        _headView->setShadowColor(Color::grayColor());
        _headView->setShadowOffset(QSizeF(0, 3));
        _headView->setShadowRadius(1);
        _headView->setShadowOpacity(0.1);
        _direction = new Label(QRectF(5, 0, 250, 50));
        _direction->setFont(Font::systemFontOfSize(15));
        _headView->addSubview(_direction);
        for (double y : {50.0, 81.0}) {
            auto* rule = new View(QRectF(0, y, width, 1));
            rule->setBackgroundColor(Color::fromHex(QStringLiteral("#d9d9d9")));
            _headView->addSubview(rule);
        }
        auto makeRow = [this](const QRectF& frame, const char* image) {
            auto* label = new ImageLabel(frame);
            label->setImage(Image::named(QString::fromLatin1(image)));
            label->setTextColor(Color::grayColor());
            label->setFont(Font::systemFontOfSize(13));
            _headView->addSubview(label);
            return label;
        };
        _nextBus = makeRow(QRectF(5, 51, 160, 30), "icon_stop_departure");
        _bus = makeRow(QRectF(160, 51, 160, 30), "icon_stop_firstlast");
        _ticket = makeRow(QRectF(5, 82, 160, 30), "icon_stop_ticket");
        _switchBus = new Button(QRectF(270, 9, 32, 32));
        const Image switching = Image::named(QStringLiteral("icon_transfer_switching_n.png"));
        _switchBus->setFrame(QRectF(QPointF(270, 9), switching.size()));
        _switchBus->setBackgroundImage(switching);
        _switchBus->setBackgroundImage(Image::named(QStringLiteral("icon_transfer_switching_p.png")),
                                       ControlStateHighlighted);
        _switchBus->addTarget(this, &StaSelectViewController::changeDirection, ControlEventTouchUpInside);
        _headView->addSubview(_switchBus);
        view()->addSubview(_headView);
    }
    // Opened by name, the direction is unknown until the server names the line.
    const QString last = LastStation();
    AttributedString direction(last.isEmpty() ? QString() : QStringLiteral("开往 %1").arg(last));
    direction.addFont(Font::systemFontOfSize(22), 3, int(last.size()));
    _direction->setAttributedText(direction);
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

void StaSelectViewController::getDataFromNetWorkWithKeyword(const QString& keyword, double lat, double lon)
{
    startNetWorkWithUrl(StaSelectRules::lineByNameUrl(baseUrl(), keyword, lon, lat),
                        &StaSelectViewController::netWorkFinish);
}

void StaSelectViewController::netWorkFinish(const NetworkRequest& request)
{
    const std::optional<QJsonObject> reply = checkedReply(request);
    if (!reply)
        return;
    showReply(*reply);
}

void StaSelectViewController::showReply(const QJsonObject& reply)
{
    const QJsonObject result = ReplyCheck::payloadOf(reply);
    _estationFull = EstationFull::initWithDictionary(result);
    const QJsonValue type = result.value(QStringLiteral("type"));
    if (!type.isUndefined() && !type.isNull()) {
        _keyword = _estationFull.lineHome.lineInLineHomeFull.name;
        _lid = _estationFull.lineHome.lineInLineHomeFull.lineId;
        showTitle(_keyword);
        setUpHeaderView();
        updateFromToStation();
        _currentTableView->setUpTableViewDataWithEstationFull(_estationFull);
        if (!_isNoFirstTimeGetDataFromNetwork) {
            _isNoFirstTimeGetDataFromNetwork = true;
            updataHistoryLineId();
        }
        isCollected();
        return;
    }
    _estationFuzzy = EStationFuzzy::initWithDictionary(result);
    if (_estationFuzzy.lineTypeRuns.isEmpty()) {
        const QJsonValue message = reply.value(QStringLiteral("message"));
        if (!message.isString() || message.toString().isEmpty()) {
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
    if (_lid == 0)
        return;
    if (_sid != 0)
        getDataFromNetWorkWithLid(_lid, _sid);
    else
        // Opened by name there is no opening name: the shown line's name goes as "lname".
        getDataFromNetWorkWithLid(_lid, _lat, _lon, _lineName.isEmpty() ? _keyword : _lineName);
}

void StaSelectViewController::startTimerMethod()
{
    _refreshTimer = Timer::scheduledTimerWithTimeInterval(BusSettings::refreshTimeInterval(), this,
                                                          &StaSelectViewController::refreshTimer, true);
}

void StaSelectViewController::stopTimeMethod()
{
    if (_refreshTimer) {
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
    if (_estationFull.oppsite.lid == 0)
        return;
    _lid = _estationFull.oppsite.lid;
    _sid = _estationFull.oppsite.sid;
    _keyword = _estationFull.lineHome.lineInLineHomeFull.name;
    ChangeNetwork();
    ChangeDataBase();
    isCollected();
}

void StaSelectViewController::ChangeNetwork()
{
    getDataFromNetWorkWithLid(_lid, _sid);
}

void StaSelectViewController::ChangeDataBase()
{
    fillFromDatabase(QString::number(_lid));
}

// ---- favourite

void StaSelectViewController::isCollected()
{
    _isCollected = _lid != 0 && _dbCollect->isCollectedWithIntLid(_lid);
    changeCollectImg(_isCollected);
}

void StaSelectViewController::collectBtnAction()
{
    if (_isCollected) {
        if (_dbCollect->deleteCollectionWithLid(_lid)) {
            _isCollected = false;
            Toast::showText(QStringLiteral("已取消收藏"));
        } else {
            Toast::showText(QStringLiteral("删除失败"));
        }
        changeCollectImg(_isCollected);
        return;
    }
    // Before the stations are known there is no terminus to keep: the save fails visibly.
    const bool saved = _lid != 0 && _fromToStation.size() == 2
        && _dbCollect->saveLineCollectionWithLineName(_keyword, _lid, _fromToStation.at(1));
    _isCollected = saved;
    changeCollectImg(saved);
    Toast::showText(saved ? QStringLiteral("收藏成功") : QStringLiteral("收藏失败"));
}

void StaSelectViewController::updataHistoryLineId()
{
    const QString shown = QString::number(_lid);
    for (const LineHistory& row : _dbCollect->selectLinesHistory()) {
        if (row.lineName == _keyword && StaSelectRules::shouldRenumber(row.lineId, shown))
            _dbCollect->updateLineHistoryIdByLid(row.lineId, shown);
    }
    for (const LineCollection& row : _dbCollect->getAllCollection()) {
        const QString stored = QString::number(row.lineId);
        if (row.name == _keyword && StaSelectRules::shouldRenumber(stored, shown))
            _dbCollect->updateLineCollectionIdByLid(stored, shown);
    }
}

// ---- the line chooser

void StaSelectViewController::chooseLine(const EStationFuzzy& fuzzy)
{
    QStringList names;
    for (const LineTypeRun& line : fuzzy.lineTypeRuns)
        names.append(line.name);
    if (names.isEmpty())
        return;
    if (_alert)
        delete _alert.data();
    _alert = CustomiziedAlertForIOS7::initWithDataSource(names);
    _alert->setDelegate(this);
    _alert->showInView(view());
}

void StaSelectViewController::CustomizedAlertViewDidSelect(long index)
{
    if (_alert) {
        _alert->removeFromSuperview();
        _alert->deleteLater();
        _alert = nullptr;
    }
    if (index < 0 || index >= _estationFuzzy.lineTypeRuns.size())
        return;
    getDataFromNetWorkWithKeyword(_estationFuzzy.lineTypeRuns.at(index).name, _lat, _lon);
}

void StaSelectViewController::popView()
{
    NavigationController* nav = navigationController();
    if (nav && nav->topViewController() == this)
        nav->popViewControllerAnimated(true);
}

void StaSelectViewController::GoToSettingViewController()
{
    NavigationController* nav = navigationController();
    ViewController* settings = BusScreenMakers::makeSettingScreen();
    if (nav && settings)
        nav->pushViewController(settings, true);
    else
        delete settings;
}
