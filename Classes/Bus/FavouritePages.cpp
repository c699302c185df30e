/*
 * Runs the two favourites lists on top of BaseCollectionViewController. Each page loads its
 * records from its own table in setUpData, deletes one through removeRecordAt, draws rows with its
 * registered cell class and opens a detail screen on a tap. Both pages push onto the stack given
 * at creation and fall back to their own navigation controller.
 */
#include "Classes/Bus/FavouritePages.h"

#include "Classes/Bus/FavouriteCells.h"
#include "Classes/Bus/Sta2StaDetailViewController_New.h"
#include "Classes/Bus/StationDetailViewController.h"
#include "Classes/Data/DB/Sta2StaCollectionDBManager.h"
#include "Classes/Data/DB/StationCollectionDBManager.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"

namespace {

const QString kStationCellId = QStringLiteral("BaseCollectionCell");
const QString kJourneyCellId = QStringLiteral("Sta2StaCollTableViewCell");

// A new manager on the station table each call; nothing is kept between calls.
StationCollectionDBManager stations()
{
    return StationCollectionDBManager(QString::fromLatin1(StationCollectionDBManager::kTableName));
}

Sta2StaCollectionDBManager journeys()
{
    return Sta2StaCollectionDBManager(QString::fromLatin1(Sta2StaCollectionDBManager::kTableName));
}

// Takes ownership of screen: it is pushed on preferred, else on the page's own stack, and deleted
// when neither exists.
void push(NavigationController* preferred, ViewController* page, ViewController* screen)
{
    NavigationController* nav = preferred ? preferred : page->navigationController();
    if (!nav) {
        delete screen;
        return;
    }
    nav->pushViewController(screen, true);
}

}  // namespace

// ---- favourite stations

PoiCollViewController* PoiCollViewController::initNavigationVC(NavigationController* nc)
{
    auto* page = new PoiCollViewController();
    page->_nc = nc;
    return page;
}

void PoiCollViewController::viewDidLoad()
{
    BaseCollectionViewController::viewDidLoad();
    // The dequeue in cellForRowAtIndexPath relies on this registration for its cast.
    _tableView->registerClassForCellReuseIdentifier<BaseCollectionCell>(kStationCellId);
}

void PoiCollViewController::setUpData()
{
    // Loaded afresh on each setUpData, before the base class's step.
    _baseCollArray = stations().getAllRecord();
    BaseCollectionViewController::setUpData();
}

bool PoiCollViewController::removeRecordAt(int row)
{
    // The record is found again by its station name alone.
    return stations().deleteRecordWithKeyword(_baseCollArray.at(row).staName);
}

TableViewCell* PoiCollViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The cast holds because only BaseCollectionCell is registered under this identifier.
    auto* cell = static_cast<BaseCollectionCell*>(tableView->dequeueReusableCellWithIdentifier(kStationCellId));
    cell->setBackgroundColor(Color::rgb(241, 241, 241));
    // value() gives a default record for a row out of range, so such a row shows empty texts.
    const StationCollection record = _baseCollArray.value(indexPath.row);
    cell->labelName->setText(record.staName);
    cell->labelTime->setText(record.saveTime);
    QRectF line = cell->separateLine->frame();
    // Moves the separator to the row's bottom: its top becomes kRowHeight minus its 0.5 height.
    line.moveTop(kRowHeight - line.height());
    cell->separateLine->setFrame(line);
    cell->accessIconView->setImage(Image::named(QStringLiteral("comm_arrow_more_icon.png")));
    return cell;
}

void PoiCollViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Rows outside the list are ignored.
    if (indexPath.row < 0 || indexPath.row >= _baseCollArray.size())
        return;
    push(_nc, this, StationDetailViewController::initWithStationId(_baseCollArray.at(indexPath.row).stationID));
}

// ---- favourite journeys

Poi2PoiCollViewController* Poi2PoiCollViewController::initNavigationVC(NavigationController* nc)
{
    auto* page = new Poi2PoiCollViewController();
    page->_nc = nc;
    return page;
}

std::pair<QString, QString> Poi2PoiCollViewController::transferOf(const Sta2StaCollection& journey)
{
    // No transfer station means a direct trip, shown as 直达 with the through picture; otherwise the
    // station's name shows with the transfer picture.
    if (journey.switchName.isEmpty())
        return {QStringLiteral("直达"), QStringLiteral("through_link.png")};
    return {journey.switchName, QStringLiteral("sta2sta_link.png")};
}

void Poi2PoiCollViewController::viewDidLoad()
{
    BaseCollectionViewController::viewDidLoad();
    _tableView->registerClassForCellReuseIdentifier<Sta2StaCollTableViewCell>(kJourneyCellId);
}

void Poi2PoiCollViewController::setUpData()
{
    _baseCollArray = journeys().getAllRecord();
    BaseCollectionViewController::setUpData();
}

bool Poi2PoiCollViewController::removeRecordAt(int row)
{
    const Sta2StaCollection& journey = _baseCollArray.at(row);
    // A journey is identified by start, end and solution id together.
    return journeys().deleteRecordWithFromStationName(journey.fromStationName, journey.toStationName,
                                                      journey.solutionId);
}

TableViewCell* Poi2PoiCollViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // Registered in viewDidLoad under this identifier, so the cast holds.
    auto* cell = static_cast<Sta2StaCollTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(kJourneyCellId));
    cell->setBackgroundColor(Color::rgb(241, 241, 241));
    const Sta2StaCollection journey = _baseCollArray.value(indexPath.row);
    cell->fromSta->setText(journey.fromStationName);
    cell->toSta->setText(journey.toStationName);
    cell->saveTime->setText(journey.saveTime);
    const auto [text, image] = transferOf(journey);
    cell->typeId_SwitchName->setText(text);
    cell->typeImgv->setImage(Image::named(image));
    cell->accessIconView->setImage(Image::named(QStringLiteral("comm_arrow_more_icon.png")));
    return cell;
}

void Poi2PoiCollViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _baseCollArray.size())
        return;
    // A kept journey has no end points of its own: the plan shows no walks.
    const Sta2StaCollection& journey = _baseCollArray.at(indexPath.row);
    // The solution id goes as decimal text, so 3 becomes "3".
    push(_nc, this,
         Sta2StaDetailViewController_New::initWithFrom(journey.fromStationName, journey.toStationName,
                                                       QString::number(journey.solutionId), TransferPoi(),
                                                       TransferPoi()));
}
