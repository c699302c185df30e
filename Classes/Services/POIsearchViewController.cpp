/*
 * Runs the hub-point grid from one list, _collectionDataSourceArray, which backs the collection
 * view. initData builds it as the server's hub points, then the own places stored in the
 * CustomPOIManager table, then a single "add" tile. A tap is routed by tile kind: the add tile
 * pushes AddCustomPoiViewController, a hub point shows an action sheet of its stations, and an own
 * place goes straight to journey search. Additions, renames and deletions go to the database
 * first, and the list and grid change only when that call succeeds. Callbacks from pushed screens
 * hold a QPointer, so they do nothing once this screen is gone.
 */
#include "Classes/Services/POIsearchViewController.h"

#include "Classes/App/ScreenMakers.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/CustomPOIManager.h"
#include "Classes/Services/AddCustomPoiViewController.h"
#include "Classes/Services/HubPointRules.h"
#include "Classes/Services/PoiCollectionViewCell.h"
#include "Classes/Widget/DialogUtils.h"
#include "Classes/Widget/ViewLayoutParams.h"
#include "Platform/Core/AppResources.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Toast.h"

#include <algorithm>
#include <utility>

namespace {
QString localized(const char* key)
{
    return AppResources::localizedString(QString::fromLatin1(key));
}
// A new manager on the kTableName table is built on every call; nothing is kept between calls.
CustomPOIManager customManager()
{
    return CustomPOIManager(QString::fromLatin1(CustomPOIManager::kTableName));
}
}  // namespace

POIsearchViewController::POIsearchViewController(const QString& nearbyStationName)
    : _nearbyStationName(nearbyStationName)
{
}

void POIsearchViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setTitleViewWithTitleTextWithoutIcon(localized("POI_direction"));
    initCollectionView();
    initData();
}

void POIsearchViewController::initData()
{
    _collectionDataSourceArray = serverHubPoints();
    _collectionDataSourceArray.append(customManager().getAllData());
    // The add tile is appended after all the other tiles.
    _collectionDataSourceArray.append(CustomPoi::initWithName(QStringLiteral("添加枢纽点"), CustomPoi::Add));
    _collectionView->reloadData();
}

QList<CustomPoi> POIsearchViewController::serverHubPoints() const
{
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    // Without an application delegate, the grid holds only own places and the add tile.
    return app ? app->systemPois() : QList<CustomPoi>();
}

void POIsearchViewController::initCollectionView()
{
    // The grid is 298 points wide and starts 15 points down. Its height leaves out 64 plus 15
    // points; on a 568-point-tall screen that gives 489.
    _collectionView = new CollectionView(QRectF(0, 15, 298, Screen::bounds().height() - 64 - 15));
    _collectionView->setBackgroundColor(Color::clearColor());
    _collectionView->setItemSize(QSizeF(kTileSize, kTileSize));
    _collectionView->setMinimumLineSpacing(kLineSpacing);
    _collectionView->setDelegate(this);
    _collectionView->setDataSource(this);
    _collectionView->registerClassForCellWithReuseIdentifier<PoiCollectionViewCell>(QString::fromLatin1(kCellId));
    // One recogniser covers the whole grid; longPressHandle finds the tile from the touch
    // location.
    auto* press = new LongPressGestureRecognizer();
    press->addTarget(this, &POIsearchViewController::longPressHandle);
    _collectionView->addGestureRecognizer(press);
    ViewLayoutParams::addSubview(view(), _collectionView, ViewLayoutParams::CenterHorizontal);
}

int POIsearchViewController::numberOfItemsInSection(CollectionView*, int)
{
    return static_cast<int>(_collectionDataSourceArray.size());
}

CollectionViewCell* POIsearchViewController::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                    const IndexPath& indexPath)
{
    // The static_cast relies on kCellId being registered only with PoiCollectionViewCell.
    auto* cell = static_cast<PoiCollectionViewCell*>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QString::fromLatin1(kCellId), indexPath));
    cell->setUI(_collectionDataSourceArray.at(indexPath.row));
    // The tag carries the row for onEditBtnClick and is rewritten each time a tile is reused.
    cell->editBtn->setTag(indexPath.row);
    // A reused tile keeps one action toward this grid.
    cell->editBtn->removeTarget(this, ControlEventTouchUpInside);
    cell->editBtn->addTarget(this, &POIsearchViewController::onEditBtnClick, ControlEventTouchUpInside);
    return cell;
}

void POIsearchViewController::didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= _collectionDataSourceArray.size())
        return;
    const CustomPoi& poi = _collectionDataSourceArray.at(indexPath.row);
    if (poi.type == CustomPoi::Add) {
        // The new screen's result lands in callBackWithCustomPoi, whose branch depends on the
        // returned poi's action.
        auto* add = new AddCustomPoiViewController();
        QPointer<POIsearchViewController> self(this);
        add->callback = [self](const CustomPoi& named) {
            if (self)
                self->callBackWithCustomPoi(named);
        };
        push(add);
    } else if (poi.isSystemType) {
        // The stations are kept in _resultArrays so actionSheetClickedButtonAtIndex can turn a
        // button index back into a station.
        _resultArrays = HubPointRules::stationsOf(poi.sta);
        showActionSheetWithResults(_resultArrays);
    } else {
        gotoSearchResultViewController(poi.name());
    }
}

void POIsearchViewController::onEditBtnClick(Button* sender)
{
    // A null sender gives -1, which the range check rejects.
    const int index = sender ? sender->tag() : -1;
    if (index < 0 || index >= _collectionDataSourceArray.size())
        return;
    // A copy is sent to the naming screen, so the grid is untouched until the callback succeeds.
    CustomPoi poi = _collectionDataSourceArray.at(index);
    // 3 is the action value that callBackWithCustomPoi tests to take the rename path.
    poi.action = 3;
    QPointer<POIsearchViewController> self(this);
    push(ScreenMakers::makeStationNaming(poi, [self](const CustomPoi& named) {
        if (self)
            self->callBackWithCustomPoi(named);
    }));
}

void POIsearchViewController::longPressHandle(GestureRecognizer* recognizer)
{
    // Only the Began state acts, so one long press raises one alert and not one per later state
    // change.
    if (recognizer->state() != GestureRecognizer::State::Began)
        return;
    const QPointF point = recognizer->locationInView(_collectionView);
    const std::optional<IndexPath> hit = _collectionView->indexPathForItemAtPoint(point);
    if (!hit || hit->row >= _collectionDataSourceArray.size())
        return;
    if (_collectionDataSourceArray.at(hit->row).isSystemType) {
        Toast::showText(QStringLiteral("非自定义枢纽点无法删除"));
        return;
    }
    // The alert's tag names the question, not the tile: a tile index could be a tag that makes
    // the base screen close the grid. The place is known by its name, which own places never
    // share, so a grid that changed while the alert was up deletes the place that was asked about.
    _placeToDelete = _collectionDataSourceArray.at(hit->row).name();
    DialogUtils::createDialogWithDelegate(this, localized("DialogDefaultTitle"), localized("deletedConfirm"),
                                          localized("NO"), localized("YES"), kDeleteAlertTag);
}

void POIsearchViewController::alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex)
{
    // The base screen sees every alert first. Only the delete alert's index 1 continues, and index
    // 1 is the second button passed, "YES".
    BaseTitleClickableViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    if (!alertView || alertView->tag() != kDeleteAlertTag || buttonIndex != 1)
        return;
    // The exchange clears the pending name, so a second click finds a null name and stops.
    const QString name = std::exchange(_placeToDelete, QString());
    const auto tile = std::find_if(_collectionDataSourceArray.cbegin(), _collectionDataSourceArray.cend(),
                                   [&name](const CustomPoi& poi) { return !poi.isSystemType && poi.name() == name; });
    if (name.isNull() || tile == _collectionDataSourceArray.cend())
        return;
    const int index = int(tile - _collectionDataSourceArray.cbegin());
    // If the database delete fails, the list and grid stay as they are.
    if (!customManager().deleteByName(name))
        return;
    // The list shrinks before deleteItemsAtIndexPaths, so numberOfItemsInSection already agrees
    // with the update.
    _collectionDataSourceArray.removeAt(index);
    _collectionView->deleteItemsAtIndexPaths({IndexPath::indexPathForRow(index, 0)});
}

void POIsearchViewController::showActionSheetWithResults(const QStringList& results)
{
    _actionSheet = ActionSheet::initWithTitle(QStringLiteral("选择站点"), this, QString(), QString());
    for (const QString& station : results)
        _actionSheet->addButtonWithTitle(station);
    // The cancel button is added after the stations. If the stations take indexes 0 to n-1, cancel
    // gets n, which is out of _resultArrays' range and is ignored below.
    _actionSheet->setCancelButtonIndex(_actionSheet->addButtonWithTitle(QStringLiteral("取消")));
    _actionSheet->showInView(view());
}

void POIsearchViewController::actionSheetClickedButtonAtIndex(ActionSheet*, int buttonIndex)
{
    if (buttonIndex >= 0 && buttonIndex < _resultArrays.size())
        gotoSearchResultViewController(_resultArrays.at(buttonIndex));
}

void POIsearchViewController::gotoSearchResultViewController(const QString& station)
{
    // Only a null nearby name stops the search; an empty one still goes on.
    if (_nearbyStationName.isNull())
        return;
    push(ScreenMakers::makeJourney(_nearbyStationName, station));
}

void POIsearchViewController::callBackWithCustomPoi(const CustomPoi& poi)
{
    if (poi.action == 3) {
        // The database rename runs first. On success, every own tile with the old name takes the
        // new one and the whole grid is redrawn.
        if (!customManager().updateWithNewValue(poi.name(), poi.oldName())) {
            Toast::showText(QStringLiteral("修改数据库失败！"));
            return;
        }
        for (CustomPoi& tile : _collectionDataSourceArray)
            if (!tile.isSystemType && tile.name() == poi.oldName())
                tile.setName(poi.name());
        _collectionView->reloadData();
        return;
    }
    if (!customManager().insert(poi)) {
        Toast::showText(QStringLiteral("插入数据库失败！"));
        return;
    }
    // HubPointRules picks where the new place goes in the list. The grid then scrolls, animated,
    // to its last item.
    const int index = HubPointRules::insertionIndex(_collectionDataSourceArray);
    _collectionDataSourceArray.insert(index, poi);
    _collectionView->insertItemsAtIndexPaths({IndexPath::indexPathForRow(index, 0)});
    _collectionView->scrollToItemAtIndexPath(
        IndexPath::indexPathForRow(static_cast<int>(_collectionDataSourceArray.size()) - 1, 0),
        CollectionViewScrollPosition::Bottom, true);
}

void POIsearchViewController::push(ViewController* screen)
{
    // A null screen is ignored. A screen that cannot be pushed is freed with deleteLater.
    if (!screen)
        return;
    if (NavigationController* nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}
