/*
 * Lists the journey plans between two points and opens one in the detail screen. A search starts
 * from beforeSearch, which turns the two points into station names through the rules namespace and
 * shows a problem instead of searching; it runs on every viewDidAppear and after the swap button.
 * netWorkFinish replaces the stored plans, records the pair in the transfer history and reloads
 * the table, whose sections are the plans: direct ones on a through card, the rest on a transfer
 * card.
 */
#include "Classes/Bus/Sta2StaSearchResultViewController.h"

#include "Classes/App/ReplyCheck.h"
#include "Classes/Bus/JourneyHeaderView.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/Sta2StaTableViewCell.h"
#include "Classes/Bus/Sta2StaThroughTableViewCell.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"

namespace {

constexpr double kHeaderHeight = 80;
const QString kThroughIdentifier = QStringLiteral("ThroughSta2StaTableViewCell");
const QString kTransferIdentifier = QStringLiteral("Sta2StaTableViewCell");

// Backs the rules' nearest-station lookup with the city's local bus data: the first station of the
// near-by list, or none when the list is empty.
std::optional<QString> nearestStationName(double lat, double lon)
{
    const QList<PoiListItem> stations = FMDBCityStaticBusData().searchNearByStationWithLat(lat, lon);
    if (stations.isEmpty())
        return std::nullopt;
    return stations.first().name;
}

bool isDirect(const Solution& solution)
{
    // Compared as text, so only exactly "1" is direct here.
    return solution.type == QStringLiteral("1");
}

// The one line the list shows when the server found no journey between the two points.
View* noSolutionRow(double width)
{
    auto* label = new Label(QRectF(0, 0, width, 54));
    label->setText(Sta2StaSearchResultViewController::noSolutionText());
    label->setFont(Font::systemFontOfSize(15));
    label->setTextColor(Color::grayColor());
    label->setBackgroundColor(Color::clearColor());
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

}  // namespace

// Stores both points; the search itself waits for viewDidAppear.
Sta2StaSearchResultViewController* Sta2StaSearchResultViewController::initWithTransferPoiStart(const TransferPoi& start,
                                                                                               const TransferPoi& end)
{
    auto* screen = new Sta2StaSearchResultViewController();
    screen->poiStart = start;
    screen->poiEnd = end;
    return screen;
}

// Both ends are stations named by the keywords, so their names are sent as they are. The request
// here starts before the view exists, so no loading box is shown for it, and viewDidAppear later
// runs beforeSearch and searches again.
Sta2StaSearchResultViewController* Sta2StaSearchResultViewController::initWithKeyword(const QString& keyword,
                                                                                      const QString& keyword2)
{
    TransferPoi start;
    start.setType(TransferPoi::BusStation);
    start.name = keyword;
    TransferPoi end;
    end.setType(TransferPoi::BusStation);
    end.name = keyword2;
    auto* screen = initWithTransferPoiStart(start, end);
    screen->_keyword = keyword;
    screen->_keyword2 = keyword2;
    screen->getDataFromNetworkFrom(keyword, keyword2);
    return screen;
}

void Sta2StaSearchResultViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    initViews();
    setUpHeaderViewWithStartText(poiStart.name, poiEnd.name);
}

void Sta2StaSearchResultViewController::initViews()
{
    // The table starts right under the 80-point header; one cell class is registered for each card
    // kind.
    _tableView = new TableView(QRectF(0, kHeaderHeight, view()->width(), view()->height() - kHeaderHeight),
                               TableViewStyle::Plain);
    _tableView->setBackgroundColor(Color::rgb(241, 241, 241));
    _tableView->setSeparatorStyle(TableViewSeparatorStyle::None);
    _tableView->registerClassForCellReuseIdentifier<Sta2StaThroughTableViewCell>(kThroughIdentifier);
    _tableView->registerClassForCellReuseIdentifier<Sta2StaTableViewCell>(kTransferIdentifier);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    view()->addSubview(_tableView);
    setTitle(QStringLiteral("换乘"));
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("换乘"));
}

void Sta2StaSearchResultViewController::setUpHeaderViewWithStartText(const QString& start, const QString& end)
{
    // The labels are narrowed to leave room for the swap button and kept so exchangeSta can
    // rewrite them.
    auto* header = new JourneyHeaderView(view()->width(), start, end, JourneyHeaderView::kLabelWidthBesideSwap);
    _startLabel = header->startLabel();
    _endLabel = header->endLabel();

    auto* swap = new Button();
    const Image swapImage = Image::named(QStringLiteral("icon_transfer_switching_n"));
    swap->setImage(swapImage);
    swap->setImage(Image::named(QStringLiteral("icon_transfer_switching_p")), ControlStateHighlighted);
    // Centred on x = 280 and on the header's middle: a 30 by 30 image gives the frame (265, 25,
    // 30, 30).
    swap->setFrame(QRectF(280 - swapImage.width() / 2, kHeaderHeight / 2 - swapImage.height() / 2, swapImage.width(),
                          swapImage.height()));
    swap->addTarget(this, &Sta2StaSearchResultViewController::exchangeSta, ControlEventTouchUpInside);
    header->addSubview(swap);
    view()->addSubview(header);
}

void Sta2StaSearchResultViewController::viewDidAppear(bool animated)
{
    BaseTitleClickableViewController::viewDidAppear(animated);
    // Searching on each appearance means that coming back from a plan searches again.
    beforeSearch();
}

Sta2StaRules::NamesToSend Sta2StaSearchResultViewController::namesToSend() const
{
    return Sta2StaRules::namesToSend(poiStart, poiEnd, &nearestStationName);
}

void Sta2StaSearchResultViewController::beforeSearch()
{
    const Sta2StaRules::NamesToSend names = namesToSend();
    // A missing own position gives a short toast, no station near a dialog; either way no request
    // is sent.
    switch (names.problem) {
    case Sta2StaRules::NamesToSend::NoOwnPosition:
        Toast::showText(QStringLiteral("未获取到位置信息，请打开定位或稍后再试"));
        return;
    case Sta2StaRules::NamesToSend::NoNearStation:
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("附近没有公交站点"));
        return;
    case Sta2StaRules::NamesToSend::None: break;
    }
    getDataFromNetworkFrom(names.from, names.to);
}

void Sta2StaSearchResultViewController::getDataFromNetworkFrom(const QString& from, const QString& to)
{
    const QString base = _currentAreaDetail ? _currentAreaDetail->api.url : QString();
    startNetWorkWithUrl(Sta2StaRules::searchUrl(base, from, to), &Sta2StaSearchResultViewController::netWorkFinish);
    // Until the list has had an answer there is nothing on it to look at: the rider waits behind
    // the box (the reply check and the failure put it away). Later searches keep the cards shown.
    if (!_sta2sta && isViewLoaded()) {
        setUpLoadingViewWithText();
        if (activityIndicator)
            activityIndicator->startAnimating();
    }
}

void Sta2StaSearchResultViewController::netWorkFinish(const NetworkRequest& request)
{
    const std::optional<QJsonObject> reply = checkedReply(request);
    if (!reply) {
        // The tag lets the dialog's delegate tell this alert apart from others.
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("不存在此换乘方案"), kNoSolutionAlertTag);
        return;
    }
    // The stored plans are replaced only on a good reply, so a failed later search leaves the old
    // cards.
    _sta2sta = Sta2Sta::initWithDictionary(ReplyCheck::payloadOf(*reply));
    FMDBUserData userData;
    // When saving the pair fails, its history entry's time is updated by the two names instead.
    if (!userData.saveTransferHistoryWithFromStation(poiStart, poiEnd))
        userData.updateTransferHistoryTimeByFromName(poiStart.name, poiEnd.name);
    if (_tableView) {
        // An empty plan list shows the one-line notice as the footer; any plans remove it.
        _tableView->setTableFooterView(_sta2sta->solution.isEmpty() ? noSolutionRow(_tableView->width()) : nullptr);
        _tableView->reloadData();
    }
}

void Sta2StaSearchResultViewController::exchangeSta()
{
    // The old cards stay until the new answer, since plans are already stored and so no loading
    // box is shown.
    std::swap(poiStart, poiEnd);
    if (_startLabel)
        _startLabel->setText(poiStart.name);
    if (_endLabel)
        _endLabel->setText(poiEnd.name);
    beforeSearch();
}

int Sta2StaSearchResultViewController::numberOfSectionsInTableView(TableView*)
{
    // One section per plan; none before the first answer.
    return _sta2sta ? int(_sta2sta->solution.size()) : 0;
}

double Sta2StaSearchResultViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // Out of range falls back to the transfer card's height.
    if (!_sta2sta || indexPath.section >= _sta2sta->solution.size())
        return Sta2StaTableViewCell::kRowHeight;
    return isDirect(_sta2sta->solution[indexPath.section]) ? Sta2StaThroughTableViewCell::kRowHeight
                                                           : Sta2StaTableViewCell::kRowHeight;
}

View* Sta2StaSearchResultViewController::viewForHeaderInSection(TableView* tableView, int)
{
    // A 10-point clear gap above each card.
    auto* header = new View(QRectF(0, 0, tableView->width(), 10));
    header->setBackgroundColor(Color::clearColor());
    return header;
}

TableViewCell* Sta2StaSearchResultViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                        const IndexPath& indexPath)
{
    // Out of range gives a default-constructed Solution rather than reading past the list.
    const Solution solution = _sta2sta && indexPath.section < _sta2sta->solution.size()
        ? _sta2sta->solution[indexPath.section]
        : Solution();
    if (isDirect(solution)) {
        auto* cell = static_cast<Sta2StaThroughTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(kThroughIdentifier));
        cell->solutionId->setText(QStringLiteral("直达"));
        cell->solutionLine->setText(Sta2StaRules::getAllLineNameWith(solution.lineInSolutions));
        cell->setAccessibilityLabel(QStringLiteral("直达 %1").arg(cell->solutionLine->text()));
        return cell;
    }
    auto* cell = static_cast<Sta2StaTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(kTransferIdentifier));
    const QList<Section>& legs = solution.sectionInSolutions;
    // A missing leg leaves its label empty.
    cell->fromLineName->setText(legs.size() > 0 ? Sta2StaRules::getAllLineNameWith(legs[0].lineInSection) : QString());
    cell->toLineName->setText(legs.size() > 1 ? Sta2StaRules::getAllLineNameWith(legs[1].lineInSection) : QString());
    cell->switchStation->setText(solution.switchStation);
    // Transfer cards are numbered from 1 by section; direct cards show 直达 instead.
    cell->solutionId->setText(QString::number(indexPath.section + 1));
    // A card is read as one sentence: its parts stand in a picture of the journey.
    cell->setAccessibilityLabel(QStringLiteral("方案%1：%2 在 %3 换乘 %4")
                                    .arg(cell->solutionId->text(), cell->fromLineName->text(),
                                         cell->switchStation->text(), cell->toLineName->text()));
    return cell;
}

void Sta2StaSearchResultViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!_sta2sta || indexPath.section >= _sta2sta->solution.size() || !navigationController())
        return;
    // The detail screen gets the server's from and to names and the plan's sId, not the names that
    // were sent, along with both points for its walks.
    navigationController()->pushViewController(
        Sta2StaDetailViewController_New::initWithFrom(_sta2sta->from, _sta2sta->to,
                                                      _sta2sta->solution[indexPath.section].sId, poiStart, poiEnd),
        true);
}
