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
constexpr int kKindTileTag = 4801;
constexpr int kKindNameTag = 4802;
}  // namespace

AddCustomPoiViewController::AddCustomPoiViewController()
{
    _tableView = new TableView(QRectF(0, 0, 300, 400));
    _tableView->setDelegate(this);
    _tableView->setDataSource(this);
    _tableView->setBackgroundColor(Color::clearColor());
    _tableView->setSeparatorColor(Color::clearColor());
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
    auto* header = new View(QRectF(0, 0, 300, 16));
    header->setBackgroundColor(Color::clearColor());
    return header;
}

TableViewCell* AddCustomPoiViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    const CustomPoi& kind = _dataSource.at(indexPath.section);
    cell->setBackgroundColor(Color::whiteColor());
    View* tile = cell->contentView()->viewWithTag(kKindTileTag);
    if (!tile) {
        tile = new ImageView(QRectF(0, 0, 48, 48));
        tile->setTag(kKindTileTag);
        static_cast<ImageView*>(tile)->setContentMode(ContentMode::Center);
        cell->contentView()->addSubview(tile);
    }
    tile->setBackgroundColor(Color::fromQColor(kind.getBackgroundColor()));
    static_cast<ImageView*>(tile)->setImage(Image::named(kind.getImage(false)));
    // The name right of the coloured square.
    auto* name = static_cast<Label*>(cell->contentView()->viewWithTag(kKindNameTag));
    if (!name) {
        name = new Label(QRectF(64, 0, 180, kRowHeight));
        name->setTag(kKindNameTag);
        name->setFont(Font::systemFontOfSize(17));
        name->setBackgroundColor(Color::clearColor());
        cell->contentView()->addSubview(name);
    }
    name->setText(kind.name());
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void AddCustomPoiViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section < 0 || indexPath.section >= _dataSource.size())
        return;
    CustomPoi kind = _dataSource.at(indexPath.section);
    kind.action = 2;
    ViewController* naming = ScreenMakers::makeStationNaming(kind, callback);
    if (!naming)
        return;
    if (NavigationController* nav = navigationController())
        nav->pushViewController(naming, true);
    else
        naming->deleteLater();
}
