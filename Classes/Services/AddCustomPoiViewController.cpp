/*
 * Lists the rider's own-place kinds in a table with one section of one row per kind, so a row's
 * section number indexes _dataSource. Choosing a row copies its kind, marks it with action 2 and
 * pushes the station naming screen made by ScreenMakers, passing on callback to hear of the named
 * place.
 */
#include "Classes/Services/AddCustomPoiViewController.h"

#include "Classes/App/ScreenMakers.h"
#include "Classes/Services/HubPointRules.h"
#include "Classes/Widget/ViewLayoutParams.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"

namespace {
const QString kCellId = QStringLiteral("identifiter_cell");
}  // namespace

AddCustomPoiViewController::AddCustomPoiViewController()
{
    // The table exists before the view loads; viewDidLoad only places it, centred horizontally,
    // and fills it.
    _tableView = new TableView(QRectF(0, 0, 300, 400));
    _tableView->setDelegate(this);
    _tableView->setDataSource(this);
    _tableView->setBackgroundColor(Color::clearColor());
    _tableView->setSeparatorColor(Color::clearColor());
    // Registering the cell class lets cellForRowAtIndexPath take its cells from
    // dequeueReusableCellWithIdentifier without making them itself.
    _tableView->registerClassForCellReuseIdentifier<TableViewCell>(kCellId);
}

void AddCustomPoiViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    ViewLayoutParams::addSubview(view(), _tableView, ViewLayoutParams::CenterHorizontal);
    initData();
}

void AddCustomPoiViewController::initData()
{
    _dataSource = HubPointRules::ownPlaceKinds(HubPointRules::customPoiTypeNames());
    _tableView->reloadData();
}

View* AddCustomPoiViewController::viewForHeaderInSection(TableView*, int)
{
    // Each section opens with a clear 16-point header, which spaces the rows apart.
    auto* header = new View(QRectF(0, 0, 300, 16));
    header->setBackgroundColor(Color::clearColor());
    return header;
}

TableViewCell* AddCustomPoiViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    const CustomPoi& kind = _dataSource.at(indexPath.section);
    cell->setBackgroundColor(Color::whiteColor());
    auto* tile = static_cast<ImageView*>(cell->contentView()->viewWithTag(kTileTag));
    // A reused cell already holds its tile under kTileTag, so the tile is made once per cell and
    // only recoloured afterwards.
    if (!tile) {
        tile = new ImageView(QRectF(0, 0, 48, 48));
        tile->setTag(kTileTag);
        tile->setContentMode(ContentMode::Center);
        tile->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin
                                  | AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin);
        ViewLayoutParams::addSubview(cell->contentView(), tile, ViewLayoutParams::Center);
    }
    // The kind's small image serves both the tile and the cell's own image view.
    const Image small = Image::named(kind.getImage(false));
    tile->setBackgroundColor(Color::fromQColor(kind.getBackgroundColor()));
    tile->setImage(small);
    cell->imageView()->setImage(small);
    cell->textLabel()->setText(kind.name());
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void AddCustomPoiViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The bounds check keeps an index outside the list from reaching at().
    if (indexPath.section < 0 || indexPath.section >= _dataSource.size())
        return;
    CustomPoi kind = _dataSource.at(indexPath.section);
    // Set on the copy, so the listed kind stays unmarked.
    kind.action = 2;
    ViewController* naming = ScreenMakers::makeStationNaming(kind, callback);
    if (!naming)
        return;
    if (NavigationController* nav = navigationController())
        nav->pushViewController(naming, true);
    else
        naming->deleteLater();
}
