/*
 * Lists the favourite lines stored in the user database through the base collection controller's
 * table machinery. setUpData fills the base's array, and cell drawing and selection both index
 * into that same array. A deletion removes the favourite from the database by its line id. A tap
 * pushes the station picker for the line, given the app's position.
 */
#include "Classes/Bus/LineCollViewController.h"

#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Widget/BaseCell.h"
#include "Platform/Core/AppResources.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"

QString LineCollViewController::rowText(const LineCollection& line)
{
    // The name is followed by one space, and the localized drive-to word sits right against the
    // terminus.
    return QStringLiteral("%1 %2%3").arg(line.name, AppResources::localizedString(QStringLiteral("BusDriveTo")),
                                         line.toSta);
}

void LineCollViewController::viewDidLoad()
{
    BaseCollectionViewController::viewDidLoad();
    _tableView->registerClassForCellReuseIdentifier<BaseCell>(QStringLiteral("cellid_collection"));
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("收藏"));
}

void LineCollViewController::setUpData()
{
    _baseCollArray = FMDBUserData().getAllCollection();
    // The array is filled first, so the base's setup sees the current favourites.
    BaseCollectionViewController::setUpData();
}

bool LineCollViewController::removeRecordAt(int row)
{
    FMDBUserData().deleteCollectionWithLid(_baseCollArray.at(row).lineId);
    return true;
}

TableViewCell* LineCollViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cellid_collection"));
    cell->setBackgroundColor(Color::rgb(241, 241, 241));
    cell->textLabel()->setFont(Font::systemFontOfSize(16));
    // A row past the array's end gets an empty text rather than an out-of-range read.
    cell->textLabel()->setText(indexPath.row < _baseCollArray.size() ? rowText(_baseCollArray[indexPath.row])
                                                                     : QString());
    cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

void LineCollViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _baseCollArray.size())
        return;
    const LineCollection& line = _baseCollArray[indexPath.row];
    const kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    NavigationController* nav = navigationController();
    if (!nav)
        return;
    // Without an application delegate the picker is given (1.0, 1.0) as the position.
    nav->pushViewController(
        StaSelectViewController::initWithLid(line.lineId, app ? app->lat() : 1.0, app ? app->lon() : 1.0, line.name),
        true);
}
