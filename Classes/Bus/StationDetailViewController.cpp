/*
 * Drives the station screen. Each factory sets one starting key: a station id, a keyword or a
 * place item. viewDidLoad picks the key that is set, lays out the lists and sends the matching
 * request. Station lookups go through the resolver, whose answers land in finishGetData and whose
 * failures only stop the loading view. The place path first fetches the place's details into the
 * upper list, then asks the resolver by the place's position. A keyword that matches several
 * stations opens a choice alert, and picking one restarts the lookup by id.
 */
#include "Classes/Bus/StationDetailViewController.h"

#include "Classes/App/ReplyCheck.h"
#include "Classes/Bus/LineAtStation.h"
#include "Classes/Bus/StationRequests.h"
#include "Classes/Data/DB/StationCollectionDBManager.h"
#include "Classes/Data/Json.h"
#include "Classes/Widget/DialogUtils.h"
#include "Classes/Widget/NewStaSelectTableCell.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Config.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

namespace {
const QString kLineCellId = QStringLiteral("newSta");
const QString kPoiCellId = QStringLiteral("poiInfo");
constexpr double kPoiListHeight = 110;
}  // namespace

StationDetailViewController::StationDetailViewController()
{
    // These two callbacks are set once, so every resolver lookup reports to the same two handlers.
    // That includes the id lookup after a choice and the position lookup for a place.
    _resolver.setAnswer([this](const StationRules::StationAnswer& answer) { finishGetData(answer); });
    _resolver.setFailure([this] { transferFailed(); });
}

StationDetailViewController::~StationDetailViewController()
{
    // The alert is held by QPointer, so an alert destroyed elsewhere reads as null here and is not
    // deleted twice.
    if (_alert)
        delete _alert.data();
}

StationDetailViewController* StationDetailViewController::initWithStationId(int stationId)
{
    auto* screen = new StationDetailViewController();
    screen->_stationId = stationId;
    return screen;
}

StationDetailViewController* StationDetailViewController::initWithKeyword(const QString& keyword)
{
    auto* screen = new StationDetailViewController();
    screen->_keyword = keyword;
    return screen;
}

StationDetailViewController* StationDetailViewController::initWithPoiItem(const PoiListItem& item)
{
    auto* screen = new StationDetailViewController();
    screen->_poiListItem = item;
    screen->_noColl = true;  // a place is not a favourite station
    return screen;
}

void StationDetailViewController::viewDidLoad()
{
    BaseToolViewController::viewDidLoad();
    // The keyword wins over the id, and the id wins over a place item. A screen given none of the
    // three lays out nothing and sends no request.
    if (!_keyword.isEmpty()) {
        layOut(false);
        getDataFromNetWorkWithStationName(_keyword);
    } else if (_stationId != 0) {
        layOut(false);
        getDataFromNetWorkWithStationID(_stationId);
    } else if (_poiListItem) {
        // _placeMode stays true only on this path. It makes finishGetData keep the place's name as
        // the title instead of taking the resolved station's name.
        _placeMode = true;
        layOut(true);
        getPoiDataFromNetWorkWithCategory(_poiListItem->category, _poiListItem->_id.toInt());
        _keyword = _poiListItem->name;
        setTitleViewWithTitleTextWithoutIcon(_keyword);
    }
}

void StationDetailViewController::selfNavigationBackItem()
{
    BaseToolViewController::selfNavigationBackItem();
    addPullDownBarButton();
}

void StationDetailViewController::layOut(bool placeMode)
{
    // Example in place mode with a view 320 wide: the place list takes y 0 to 110 and the
    // separator y 110 to 112. The line table then starts at y 112, inset 10 on each side (x 10,
    // width 300), and fills the remaining height.
    const double width = view()->width();
    double top = 0;
    if (placeMode) {
        _poiTableView = new TableView(QRectF(0, 0, width, kPoiListHeight), TableViewStyle::Grouped);
        _poiTableView->setBackgroundColor(Color::clearColor());
        _poiTableView->setDataSource(this);
        _poiTableView->setDelegate(this);
        _poiTableView->setTableFooterView(new View(QRectF()));
        view()->addSubview(_poiTableView);
        top = kPoiListHeight;
    }
    auto* separator = new ImageView(QRectF(0, top, width, 2));
    separator->setImage(Image::named(QStringLiteral("separate_line.png")));
    view()->addSubview(separator);
    top += 2;
    _tableView = new TableView(QRectF(10, top, width - 20, view()->height() - top));
    _tableView->setBackgroundColor(Color::clearColor());
    _tableView->setSeparatorColor(Color::clearColor());
    // Only the line table registers a cell class. The place table builds its cells by hand in
    // cellForRowAtIndexPath.
    _tableView->registerClassForCellReuseIdentifier<NewStaSelectTableCell>(kLineCellId);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    view()->addSubview(_tableView);
}

// ---- requests

void StationDetailViewController::getDataFromNetWorkWithStationID(int stationId)
{
    _resolver.getDataFromNetWorkWithStationID(stationId);
}

void StationDetailViewController::getDataFromNetWorkWithStationName(const QString& keyword)
{
    _resolver.getDataFromNetWorkWithStationName(keyword);
}

void StationDetailViewController::getPoiDataFromNetWorkWithCategory(const QString& category, int id)
{
    // A place request still out is cancelled before its object is replaced. This request's failure
    // handler does nothing: no dialog, no networkFinish, and the lists stay as they were.
    if (_poiRequest)
        _poiRequest->cancelRequest();
    // The place host checks the sign; the city's credential is for the city server only.
    _poiRequest = std::make_unique<NetworkUtils>();
    _poiRequest->requestWithUrl(
        StationRequests::placeUrl(category, id),
        NetworkUtils::action(this, &StationDetailViewController::finishGetPoiData), [](const NetworkRequest&) {}, this);
}

void StationDetailViewController::transferFailed()
{
    // A failed station lookup only stops the loading view. It shows no dialog and does not call
    // networkFinish.
    stopLoadingView();
}

// ---- answers

void StationDetailViewController::finishGetData(const StationRules::StationAnswer& answer)
{
    using Kind = StationRules::StationAnswer::Kind;
    stopLoadingView();
    switch (answer.kind) {
    case Kind::NoStation:
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("不存在此站点"), kPopAlertTagLong);
        networkFinish();
        return;
    // An empty answer shows the answer's own message. It returns without networkFinish, unlike the
    // other three kinds.
    case Kind::Empty: DialogUtils::createDialogWithDelegate(this, answer.message, kPopAlertTag); return;
    case Kind::Choice:
        // The choice is kept because CustomizedAlertViewDidSelect maps the picked row index back
        // into _stationFuzzy.stas.
        _stationFuzzy = answer.choice;
        chooseStations(_stationFuzzy);
        networkFinish();
        return;
    case Kind::Station:
        _station = answer.station;
        // In place mode, the keyword, station id, favourite flag and share text are not taken from
        // the answer.
        if (!_placeMode) {
            _keyword = _station.name;
            setTitleViewWithTitleTextWithoutIcon(_keyword);
            // isCollected runs only after the keyword is replaced, because it looks the favourite
            // up by that name.
            isCollected();
            _stationId = _station.stationId;
            setShareMessage(
                StationRules::shareText(_station.name, allLineNames(), Config::shared().value(Config::kWebSite)));
        }
        // The table exists only after layOut. A request started before viewDidLoad still stores
        // the station.
        if (_tableView)
            _tableView->reloadData();
        networkFinish();
        return;
    }
}

void StationDetailViewController::finishGetPoiData(const NetworkRequest& request)
{
    // A reply that fails the check is dropped silently: no dialog, no networkFinish, and the place
    // list keeps its old rows.
    const std::optional<QJsonObject> reply = ReplyCheck::replyObject(request);
    if (!reply || !ReplyCheck::isSuccess(*reply))
        return;
    const SinglePoi poi = SinglePoi::initWithDictionary(Json::object(*reply, QLatin1StringView("result")));
    // The list is rebuilt in the order phone, address, summary, and empty fields are skipped. Only
    // the first phone number is used. Example: two phone numbers, an address and no summary give
    // two rows, the first number and then the address.
    _poiInfoArray.clear();
    if (!poi.tel.isEmpty())
        _poiInfoArray << poi.tel.first();
    if (!poi.addr.isEmpty())
        _poiInfoArray << poi.addr;
    if (!poi.summary.isEmpty())
        _poiInfoArray << poi.summary;
    if (_poiTableView)
        _poiTableView->reloadData();
    // The position must have exactly two numbers. Each is formatted with 12 significant digits, so
    // a value like 116.397128 keeps all its decimals. The resolver's answer then arrives in
    // finishGetData, like a station lookup.
    if (poi.pos.size() == 2) {
        _resolver.getDataFromNetWorkWithPos(QString::number(poi.pos[0], 'g', 12), QString::number(poi.pos[1], 'g', 12));
    } else {
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("获取附近途经线路失败"));
        networkFinish();
    }
}

void StationDetailViewController::chooseStations(const StationFuzzy& fuzzy)
{
    QStringList names;
    for (const StationTypePos& station : fuzzy.stas)
        names << station.name;
    // With no candidate stations, no alert is shown and the screen stays empty, with no message.
    if (names.isEmpty())
        return;
    CustomiziedAlertForIOS7::showInSlot(_alert, names, this, view());
}

void StationDetailViewController::CustomizedAlertViewDidSelect(long index)
{
    // releaseSlot runs before the range check, for every index. A negative index, or one past the
    // list, sends no request.
    CustomiziedAlertForIOS7::releaseSlot(_alert);
    if (index < 0 || index >= _stationFuzzy.stas.size())
        return;
    _stationId = _stationFuzzy.stas.at(index).stationId;
    getDataFromNetWorkWithStationID(_stationId);
}

// ---- favourite and share

QString StationDetailViewController::allLineNames() const
{
    return StationRules::allLineNames(_station);
}

void StationDetailViewController::isCollected()
{
    // A fresh manager is built for each check, and the lookup is by name. Two stations sharing a
    // name therefore read the same favourite flag.
    _isCollected = StationCollectionDBManager(QString::fromLatin1(StationCollectionDBManager::kTableName))
                       .isCollectedByKeyword(_keyword);
    BaseToolViewController::isCollected();
}

void StationDetailViewController::collectBtnAction()
{
    // An existing favourite is never stored twice; the rider gets the HadCollected dialog instead.
    if (_isCollected) {
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("HadCollected")));
        return;
    }
    StationCollection record;
    record.staName = _keyword;
    record.stationID = _stationId;
    if (StationCollectionDBManager(QString::fromLatin1(StationCollectionDBManager::kTableName))
            .saveToDBIfSuccess(record)) {
        // The flag and the button image change only when the save reports success.
        _isCollected = true;
        changeCollectImg(true);
    } else {
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("CollectedFail")));
    }
}

// ---- lists

int StationDetailViewController::numberOfSectionsInTableView(TableView* tableView)
{
    // Both tables share this data source and are told apart by pointer. The line table has one
    // section per line, each with one row 70 high. The place table has one section, with one
    // 44-high row per info string. Example: a station with 3 lines gives 3 sections of one row
    // each.
    return tableView == _tableView ? int(_station.lines.size()) : 1;
}

int StationDetailViewController::numberOfRowsInSection(TableView* tableView, int)
{
    return tableView == _tableView ? 1 : int(_poiInfoArray.size());
}

double StationDetailViewController::heightForRowAtIndexPath(TableView* tableView, const IndexPath&)
{
    return tableView == _tableView ? kRowHeight : 44;
}

TableViewCell* StationDetailViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (tableView != _tableView) {
        TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kPoiCellId);
        if (!cell)
            cell = new TableViewCell(TableViewCellStyle::Default, kPoiCellId);
        // value() gives an empty string for a row beyond the list instead of failing.
        cell->textLabel()->setText(_poiInfoArray.value(indexPath.row));
        return cell;
    }
    // The cast relies on layOut having registered NewStaSelectTableCell under kLineCellId for this
    // table.
    auto* cell = static_cast<NewStaSelectTableCell*>(tableView->dequeueReusableCellWithIdentifier(kLineCellId));
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    if (indexPath.section < _station.lines.size()) {
        const LineInSta& line = _station.lines.at(indexPath.section);
        cell->lineName()->setText(StationRules::lineRowTitle(line));
        cell->fstAndLastTime()->setText(StationRules::lineRowTimes(line));
    }
    return cell;
}

void StationDetailViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (tableView != _tableView)
        return;
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A row opens only if its line exists and has at least one direction. It always uses the first
    // direction's line and station ids.
    if (indexPath.section >= _station.lines.size() || _station.lines.at(indexPath.section).dire.isEmpty())
        return;
    const LineInSta& line = _station.lines.at(indexPath.section);
    const Dire& first = line.dire.first();
    // make can return null, and then nothing is pushed.
    if (ViewController* screen = LineAtStation::make(first.lid, first.sid, line.name))
        navigationController()->pushViewController(screen, true);
}
