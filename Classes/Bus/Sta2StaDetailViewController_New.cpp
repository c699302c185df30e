/*
 * Shows one journey plan, fetched by its solution id, as a table whose layout follows the plan's
 * code. viewDidLoad builds the table and header and asks for the plan. networkFinish stores the
 * first solution, fills the two line lists, builds the share text and then asks for walking
 * distances at the ends that are not stations. Each distance answer stores its metres and upgrades
 * the code, which adds walk sections, so the table's sections and rows are derived from
 * _transfer_type through the rules namespace each time instead of being kept. The station
 * coordinates found while asking for walks are reused when a walk row is tapped.
 */
#include "Classes/Bus/Sta2StaDetailViewController_New.h"

#include "Classes/App/ReplyCheck.h"
#include "Classes/App/ScreenMakers.h"
#include "Classes/App/ShareRules.h"
#include "Classes/Bus/Bus2StationViewController.h"
#include "Classes/Bus/JourneyHeaderView.h"
#include "Classes/Bus/Sta2StaDetailCell.h"
#include "Classes/Bus/Sta2StaRules.h"
#include "Classes/Data/DB/Sta2StaCollectionDBManager.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Core/Config.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"

namespace {

// The table below is laid out from this header height.
constexpr double kHeaderHeight = 80;
const QString kCellIdentifier = QStringLiteral("Sta2StaDetailCell");

// A new manager on the favourite-journey table for each use; nothing is kept between calls.
Sta2StaCollectionDBManager favouriteJourneys()
{
    return Sta2StaCollectionDBManager(QString::fromLatin1(Sta2StaCollectionDBManager::kTableName));
}

}  // namespace

using Sta2StaDetailRules::RowKind;

// Only stores the inputs; nothing is fetched until the view loads. solutionId stays text and
// becomes a number only when the favourites table is read or written.
Sta2StaDetailViewController_New* Sta2StaDetailViewController_New::initWithFrom(const QString& from, const QString& to,
                                                                               const QString& solutionId,
                                                                               const TransferPoi& poiStart,
                                                                               const TransferPoi& poiEnd)
{
    auto* screen = new Sta2StaDetailViewController_New();
    screen->_fromSta = from;
    screen->_toSta = to;
    screen->_solutionId = solutionId;
    screen->poiStart = poiStart;
    screen->poiEnd = poiEnd;
    return screen;
}

void Sta2StaDetailViewController_New::viewDidLoad()
{
    BaseToolViewController::viewDidLoad();
    const QString title = AppResources::localizedString(QStringLiteral("Sta2StaDetail"));
    setTitle(title);
    setTitleViewWithTitleTextWithoutIcon(title);
    // Placed 5 points below the header; every row comes from the one registered cell class and is
    // 44 points high.
    section1TableView = new TableView(QRectF(0, kHeaderHeight + 5, view()->width(), view()->height() - kHeaderHeight),
                                      TableViewStyle::Plain);
    section1TableView->setBackgroundColor(Color::rgb(241, 241, 241));
    section1TableView->setSeparatorStyle(TableViewSeparatorStyle::None);
    section1TableView->registerClassForCellReuseIdentifier<Sta2StaDetailCell>(kCellIdentifier);
    section1TableView->setDataSource(this);
    section1TableView->setDelegate(this);
    view()->addSubview(section1TableView);
    // Asks for the full plan (with the detail parameter) before the header is built; the answer
    // arrives later through networkFinish.
    getDataFromNetworkWithFromStationName(_fromSta, _toSta, _solutionId, true);
    setUpHeader();
}

void Sta2StaDetailViewController_New::viewWillDisappear(bool animated)
{
    BaseToolViewController::viewWillDisappear(animated);
    if (!isLeaving())
        return;
    // The walks still on their way are for no one.
    _walkUp.reset();
    _walkDown.reset();
}

void Sta2StaDetailViewController_New::selfNavigationBackItem()
{
    BaseToolViewController::selfNavigationBackItem();
    // The pull-down tool button is added only when the bar has no right items yet, so repeated
    // calls do not stack buttons.
    if (navigationItem()->rightBarButtonItems().isEmpty())
        addPullDownBarButton();
}

void Sta2StaDetailViewController_New::setUpHeader()
{
    _headerView = new JourneyHeaderView(view()->width(), poiStart.name, poiEnd.name);
    view()->addSubview(_headerView);
}

void Sta2StaDetailViewController_New::getDataFromNetworkWithFromStationName(const QString& from, const QString& to,
                                                                            const QString& solutionId, bool isFull)
{
    // With no current area the base is empty and the request carries only the path and query.
    const QString base = _currentAreaDetail ? _currentAreaDetail->api.url : QString();
    startNetWorkWithUrl(Sta2StaDetailRules::detailUrl(base, from, to, solutionId, isFull),
                        &Sta2StaDetailViewController_New::networkFinish);
}

void Sta2StaDetailViewController_New::networkFinish(const NetworkRequest& request)
{
    const std::optional<QJsonObject> reply = checkedReply(request);
    // A failed or rejected reply leaves the screen as it was, with no message.
    if (!reply)
        return;
    Sta2StaDetail detail = Sta2StaDetail::initWithDictionary(ReplyCheck::payloadOf(*reply));
    // A reply with no solution is dropped as well, so an earlier plan, if any, stays shown.
    if (detail.solution.isEmpty())
        return;
    // The plan must be stored before switchStationName runs below, since it reads _sta2staDetail;
    // only the first solution is used.
    _sta2staDetail = std::move(detail);
    const Solution& solution = _sta2staDetail->solution.first();
    // Type 1 is a direct plan with its lines on the solution itself; anything else is read as a
    // transfer whose first two sections are the legs. value() yields an empty section when one is
    // missing, so a leg can end up with no lines. A later reply sets the code back to 101 or 102,
    // dropping walk sections until new distances arrive.
    if (solution.type.toInt() == 1) {
        _transfer_type = Sta2StaDetailRules::Direct;
        _section1 = solution.lineInSolutions;
        _section2.clear();
    } else {
        _transfer_type = Sta2StaDetailRules::Transfer;
        _section1 = solution.sectionInSolutions.value(0).lineInSection;
        _section2 = solution.sectionInSolutions.value(1).lineInSection;
    }
    const QString moreInfo = ShareRules::moreInfo(Config::shared().value(Config::kWebSite));
    _shareMessage = _transfer_type == Sta2StaDetailRules::Direct
        ? Sta2StaDetailRules::directShareText(_fromSta, _toSta, _section1, moreInfo)
        : Sta2StaDetailRules::transferShareText(_fromSta, _toSta, _section1, switchStationName(), _section2, moreInfo);
    // The favourite state is read once, on the first plan that arrives, not on later replies.
    if (!_collChecked) {
        _collChecked = true;
        isCollected();
    }
    if (section1TableView)
        section1TableView->reloadData();
    BaseToolViewController::networkFinish();
    // Walks are asked for last, once the plan and its station positions are stored.
    askWalkingDistances();
}

QString Sta2StaDetailViewController_New::switchStationName() const
{
    // Empty before a plan has come.
    if (!_sta2staDetail || _sta2staDetail->solution.isEmpty())
        return QString();
    return Sta2StaDetailRules::stationName(_sta2staDetail->solution.first().switchId, _sta2staDetail->extend.station);
}

void Sta2StaDetailViewController_New::isCollected()
{
    // A solution id that is not a number becomes 0 through toInt().
    _isCollected = favouriteJourneys().isCollectedFromStationName(_fromSta, _toSta, _solutionId.toInt());
    BaseToolViewController::isCollected();
}

void Sta2StaDetailViewController_New::collectBtnAction()
{
    // Already a favourite: only a notice, and the base action is not called.
    if (_isCollected) {
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("PlanHadCollected")));
        return;
    }
    // Without a plan there is nothing to save and no message.
    if (!_sta2staDetail || _sta2staDetail->solution.isEmpty())
        return;
    Sta2StaCollection journey;
    journey.fromStationName = _fromSta;
    journey.toStationName = _toSta;
    // A direct plan saves no transfer station; its second leg list is empty, so toLineNames
    // becomes an empty string, while lines "1" and "K2" give fromLineNames "1\K2".
    journey.switchName = _transfer_type == Sta2StaDetailRules::Direct ? QString() : switchStationName();
    journey.solutionId = _solutionId.toInt();
    journey.fromLineNames = Sta2StaRules::getAllLineNameWith(_section1);
    journey.toLineNames = Sta2StaRules::getAllLineNameWith(_section2);
    if (favouriteJourneys().saveToDBIfSuccess(journey)) {
        if (_collButtonImagView)
            _collButtonImagView->setImage(Image::named(QStringLiteral("btn_collected.png")));
        _isCollected = true;
        // Kept from the tool menu, which closes: nothing else on the screen tells the rider so.
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("CollectedSuccess")));
    } else {
        DialogUtils::createDialogWithDelegate(this, AppResources::localizedString(QStringLiteral("CollectedFail")));
    }
    // Runs after either outcome of the save.
    BaseToolViewController::collectBtnAction();
}

void Sta2StaDetailViewController_New::askWalkingDistances()
{
    // Only for an end that is not a station and has a real position; a station without a
    // position gives no leg.
    const QList<StationTypePos>& stations = _sta2staDetail->extend.station;
    // Stations carry their position as [lon, lat]. The first station with the id and at least two
    // elements decides: its coordinates are written into the given members even when the check
    // fails, and only a position with both values above zero counts.
    auto stationAt = [&](int id, double& lat, double& lon) {
        for (const StationTypePos& station : stations)
            if (station.stationId == id && station.pos.size() >= 2) {
                lat = station.pos[1];
                lon = station.pos[0];
                return lat > 0 && lon > 0;
            }
        return false;
    };
    // The start leg goes from the point to the boarding station and answers with isUp true; the
    // station's coordinates stay in _fromStationlat/_fromStationlon for the walk row's map.
    // Short-circuiting means a station end never looks up coordinates, which then stay 0.
    if (poiStart.type() != TransferPoi::BusStation && Sta2StaRules::hasUsablePosition(poiStart)
        && stationAt(_sta2staDetail->fromId, _fromStationlat, _fromStationlon)) {
        _walkUp = std::make_unique<GetWalkDistance>();
        _walkUp->setDelegate(this);
        _walkUp->getDistanceWithFromLat(poiStart.pos[1].toDouble(), poiStart.pos[0].toDouble(), _fromStationlat,
                                        _fromStationlon, true);
    }
    if (poiEnd.type() != TransferPoi::BusStation && Sta2StaRules::hasUsablePosition(poiEnd)
        && stationAt(_sta2staDetail->toId, _toStationLat, _toStationLon)) {
        // The end leg runs the other way, from the alighting station to the point, and answers
        // with isUp false.
        _walkDown = std::make_unique<GetWalkDistance>();
        _walkDown->setDelegate(this);
        _walkDown->getDistanceWithFromLat(_toStationLat, _toStationLon, poiEnd.pos[1].toDouble(),
                                          poiEnd.pos[0].toDouble(), false);
    }
}

void Sta2StaDetailViewController_New::callBackWithDistance(double metres, bool isUp)
{
    (isUp ? walkToStaDis : walkToPoiDis) = metres;
    // The code depends only on which ends are stations, not on which answers have come, so the
    // first answer already adds every walk section and a second one leaves the code unchanged.
    // E.g. 101 with a place at the start and a station at the end becomes 103. Until its own
    // answer arrives, a walk row shows the distance still stored, 0 at first.
    _transfer_type = Sta2StaDetailRules::codeAfterWalk(_transfer_type, poiStart.type() == TransferPoi::BusStation,
                                                       poiEnd.type() == TransferPoi::BusStation);
    if (section1TableView)
        section1TableView->reloadData();
}

int Sta2StaDetailViewController_New::numberOfSectionsInTableView(TableView*)
{
    // Code 0, before the plan, gives no sections and so an empty table.
    return int(Sta2StaDetailRules::sectionsFor(_transfer_type).size());
}

int Sta2StaDetailViewController_New::numberOfRowsInSection(TableView*, int section)
{
    const QList<RowKind> kinds = Sta2StaDetailRules::sectionsFor(_transfer_type);
    if (section < 0 || section >= kinds.size())
        return 0;
    // E.g. a line section with 3 alternative lines gives 3 rows, a walk section 2, a boarding row
    // 1.
    return Sta2StaDetailRules::rowsIn(kinds[section], int(_section1.size()), int(_section2.size()));
}

TableViewCell* Sta2StaDetailViewController_New::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<Sta2StaDetailCell*>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    const QList<RowKind> kinds = Sta2StaDetailRules::sectionsFor(_transfer_type);
    // Before a plan, or past the last section, the cell is returned as dequeued, with no new
    // content.
    if (!_sta2staDetail || indexPath.section >= kinds.size())
        return cell;
    const Sta2StaDetail& detail = *_sta2staDetail;
    const QList<StationTypePos>& stations = detail.extend.station;
    auto station = [&](int id) { return Sta2StaDetailRules::stationName(id, stations); };
    const int row = indexPath.row;
    switch (kinds[indexPath.section]) {
    case RowKind::Board: cell->setGetUpStationInfo(station(detail.fromId)); break;
    case RowKind::Lines1:
    case RowKind::Lines2: {
        const auto& lines = kinds[indexPath.section] == RowKind::Lines1 ? _section1 : _section2;
        // value() gives a default item when the row is past the list instead of reading out of
        // range.
        const LineIntervalStatusFull item = lines.value(row);
        cell->setLineInfo(Sta2StaDetailRules::lineName(item.lid, detail.extend.line),
                          Sta2StaDetailRules::lineTerminus(item.lid, detail.extend.line), item.interval, row);
        break;
    }
    case RowKind::TransferStation: cell->setTransferStationInfo(station(detail.solution.first().switchId)); break;
    case RowKind::Alight: cell->setGetDownStationInfo(station(detail.toId)); break;
    case RowKind::WalkToStation: cell->setWalk2StationInfo(station(detail.fromId)); break;
    case RowKind::StationToWalk: cell->setStation2WalkInfo(station(detail.toId)); break;
    case RowKind::StartWalk:
        cell->setPoi2StationWalkInfo(poiStart.name, Sta2StaDetailRules::walkingText(walkToStaDis), row);
        break;
    case RowKind::EndWalk:
        cell->setStation2PoiWalkInfo(Sta2StaDetailRules::walkingText(walkToPoiDis), poiEnd.name, row);
        break;
    }
    return cell;
}

void Sta2StaDetailViewController_New::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Deselected at once, without animation.
    tableView->deselectRowAtIndexPath(indexPath, false);
    const QList<RowKind> kinds = Sta2StaDetailRules::sectionsFor(_transfer_type);
    // Nothing opens before a plan, past the last section, or outside a navigation stack.
    if (!_sta2staDetail || indexPath.section >= kinds.size() || !navigationController())
        return;
    const RowKind kind = kinds[indexPath.section];
    // Walk rows are matched first, by code, section and row; only the start walk's second row and
    // the end walk's first open a map, and any other row goes on to the line check below.
    switch (Sta2StaDetailRules::walkLegOfRow(_transfer_type, indexPath.section, indexPath.row)) {
    case Sta2StaDetailRules::WalkLeg::Start:
        // Point positions are [lon, lat] strings and a missing element reads as 0; the station
        // coordinates are those stored by askWalkingDistances, 0 when none were found. Nothing is
        // pushed when the maker returns null.
        if (ViewController* route = ScreenMakers::makeWalkingRoute(
                poiStart.pos.value(1).toDouble(), poiStart.pos.value(0).toDouble(), _fromStationlat, _fromStationlon))
            navigationController()->pushViewController(route, true);
        return;
    case Sta2StaDetailRules::WalkLeg::End:
        if (ViewController* route = ScreenMakers::makeWalkingRoute(
                _toStationLat, _toStationLon, poiEnd.pos.value(1).toDouble(), poiEnd.pos.value(0).toDouble()))
            navigationController()->pushViewController(route, true);
        return;
    case Sta2StaDetailRules::WalkLeg::None: break;
    }
    // Only line rows open a line; boarding, transfer, alighting and the other walk rows do
    // nothing.
    if (kind != RowKind::Lines1 && kind != RowKind::Lines2)
        return;
    const QList<LineIntervalStatusFull>& lines = kind == RowKind::Lines1 ? _section1 : _section2;
    if (indexPath.row < 0 || indexPath.row >= lines.size())
        return;
    const LineIntervalStatusFull& item = lines[indexPath.row];
    // The line opens at the item's on_id, titled with its name from the plan's extend lines.
    navigationController()->pushViewController(
        Bus2StationViewController::initWithLid(item.lid, item.on_id,
                                               Sta2StaDetailRules::lineName(item.lid, _sta2staDetail->extend.line)),
        true);
}
