/*
 * Lets the rider pick one end of a journey, either from a keyword list or from the `OperateView`
 * buttons for "我的位置" and "地图选点". A fresh keyword field goes into the navigation bar on each
 * appearance and is removed on each disappearance. Every edit rebuilds `autoCompletedItem`: with
 * no keyword it holds the history, and with one it holds the static stations at once and map
 * places later. Each edit numbers its question in `_placeQuestion`, so `addPlaces` drops answers
 * to older keywords. A list pick calls `_onSelectedPoi` and records the point in history.
 */
#include "Classes/Bus/TransferSearchInputViewController.h"

#include "Classes/App/CUIToolkit.h"
#include "Classes/App/CommonUtils.h"
#include "Classes/App/ScreenMakers.h"
#include "Classes/Bus/OperateView.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Widget/BaseCell.h"
#include "Classes/Widget/ViewLayoutParams.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextField.h"

namespace {

// One reuse identifier serves every row, since all rows are plain `BaseCell`s.
const QString kCellIdentifier = QStringLiteral("cellid");

// Fixed six decimals, for example 116.4 becomes "116.400000".
QString coordinateText(double value)
{
    return QString::number(value, 'f', 6);
}

}  // namespace

TransferSearchInputViewController::TransferSearchInputViewController() = default;

// The text field lives in the navigation bar, not in this view, so it must be removed from there
// by hand.
TransferSearchInputViewController::~TransferSearchInputViewController()
{
    removeTextField();
}

void TransferSearchInputViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    // The station database must exist before the first keystroke, because `textDidChange` queries
    // it with no null check.
    _db = std::make_unique<FMDBCityStaticBusData>();
    initAutoCompletedWithHistory();
    initViews();
}

void TransferSearchInputViewController::initViews()
{
    const double width = view()->width();
    _operateView = OperateView::initWithFrame(QRectF(7, 10, width - 14, 57),
                                              QStringLiteral("btn_transferinput_location"), QStringLiteral("我的位置"),
                                              QStringLiteral("btn_transferinput_tomap"), QStringLiteral("地图选点"));
    connect(_operateView, &OperateView::leftSignal, this, &TransferSearchInputViewController::chooseMyPosition);
    connect(_operateView, &OperateView::rightSignal, this, &TransferSearchInputViewController::chooseOnMap);
    view()->addSubview(_operateView);

    // The table starts at 77, which is the operate view's top of 10 plus its height of 57 plus a
    // 10-point gap. It is 20 points narrower than the view and centred horizontally.
    _tableView = new TableView(QRectF(0, 77, width - 20, view()->height() - 77));
    _tableView->setBackgroundColor(Color::clearColor());
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    CommonUtils::setExtraCellLineHidden(_tableView);
    ViewLayoutParams::addSubview(view(), _tableView, ViewLayoutParams::CenterHorizontal);
}

void TransferSearchInputViewController::viewWillAppear(bool animated)
{
    BaseTitleClickableViewController::viewWillAppear(animated);
    NavigationController* nav = navigationController();
    if (nav)
        nav->navigationBar()->setBarTintColor(Color::whiteColor());

    // Appearing can happen more than once, so any earlier field is removed before a new one is
    // made. Only one field ever sits in the bar.
    removeTextField();
    _textField = new TextField(QRectF(50, 0, 200, 30));
    _textField->setBorderStyle(TextBorderStyle::RoundedRect);
    _textField->setReturnKeyType(ReturnKeyType::Search);
    _textField->setDelegate(this);
    // It shows no placeholder; a screen reader still says what it is for.
    _textField->setAccessibilityLabel(QStringLiteral("输入起点或终点"));
    _textField->addTarget(this, &TransferSearchInputViewController::textDidChange, ControlEventEditingChanged);
    // Without a navigation controller the field is created but never placed or focused.
    if (nav) {
        ViewLayoutParams::addSubview(nav->navigationBar(), _textField, ViewLayoutParams::CenterVertical);
        _textField->becomeFirstResponder();
    }

    // The list already follows every keystroke, so "搜索" only dismisses the keyboard.
    auto* search = new Button(QRectF(0, 0, 50, 26));
    search->setBackgroundImage(Image::named(QStringLiteral("bg_search_n")));
    search->setTitle(QStringLiteral("搜索"));
    search->setTitleColor(Color::fromQColor(CUIToolkit::hexColor(QStringLiteral("#227dde"))));
    search->titleLabel()->setFont(Font::systemFontOfSize(14));
    search->addTarget(this, &TransferSearchInputViewController::hideKeyboard, ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(BarButtonItem::initWithCustomView(search));
    setUpBarButtonWithType(BarButtonKindBackBlue, &TransferSearchInputViewController::vctrlBack);
}

void TransferSearchInputViewController::viewWillDisappear(bool animated)
{
    BaseTitleClickableViewController::viewWillDisappear(animated);
    removeTextField();
    if (isLeaving())
        _placeSearch.reset();  // the places still on their way are for no one
}

void TransferSearchInputViewController::removeTextField()
{
    // The pointer is cleared before resigning, so a nested call made while resigning finds nothing
    // left to remove. `deleteLater` defers the deletion until control returns to the event loop.
    if (TextField* field = _textField.data()) {
        _textField = nullptr;
        field->resignFirstResponder();
        field->removeFromSuperview();
        field->deleteLater();
    }
}

void TransferSearchInputViewController::hideKeyboard()
{
    if (_textField)
        _textField->resignFirstResponder();
}

bool TransferSearchInputViewController::textFieldShouldReturn(TextField*)
{
    hideKeyboard();
    return true;
}

void TransferSearchInputViewController::initAutoCompletedWithHistory()
{
    // Loads the end-point history and switches the list into history mode, in which rows can be
    // deleted and map places are ignored.
    autoCompletedItem = FMDBUserData().arrayOfTransferPoiHistory();
    isDataSourceFromHistory = true;
}

void TransferSearchInputViewController::textDidChange(TextField* textField)
{
    const QString text = textField ? textField->text() : QString();
    // The counter also advances for an empty text, so an answer still pending for the old keyword
    // is dropped. For example, typing "a" asks question 1 and "ab" asks question 2; an answer to 1
    // that arrives late fails the `_placeQuestion` check.
    const quint64 question = ++_placeQuestion;
    autoCompletedItem.clear();
    if (text.isEmpty()) {
        initAutoCompletedWithHistory();
    } else {
        isDataSourceFromHistory = false;
        // Stations go in first; any map places are appended after them when they arrive.
        for (const StationTypePos& station : _db->selectStationWithStationName(text)) {
            TransferPoi poi;
            poi.setType(TransferPoi::BusStation);
            // The name search gives stations without a position; such a point goes to the
            // journey search by its name alone.
            poi.name = station.name;
            autoCompletedItem.append(poi);
        }
        // Created on first use and reused for later keywords; `viewWillDisappear` drops it when
        // the screen is leaving.
        if (!_placeSearch)
            _placeSearch = std::make_unique<GetBaiduPoi>();
        // The answer can arrive after this screen is destroyed; the guard turns that answer into a
        // no-op.
        QPointer<TransferSearchInputViewController> guard(this);
        _placeSearch->onClickOKWithCityName(CommonUtils::getCurrentCityName(), text, 0,
                                            [guard, question](const QList<PoiInfo>& places, int) {
                                                if (guard)
                                                    guard->addPlaces(question, places);
                                            });
    }
    // Shows the history or the stations now, without waiting for the map's answer.
    if (_tableView)
        _tableView->reloadData();
}

void TransferSearchInputViewController::addPlaces(quint64 question, const QList<PoiInfo>& places)
{
    // A slower answer to an earlier keyword, or one for a list that went back to the history,
    // would mix into what the rider now reads.
    if (question != _placeQuestion || isDataSourceFromHistory || places.isEmpty())
        return;
    for (const PoiInfo& place : places) {
        TransferPoi poi;
        poi.setType(TransferPoi::MapPlace);
        poi.name = place.name;
        // The position is stored as two strings, longitude first, then latitude.
        poi.pos = QStringList{coordinateText(place.pt.longitude), coordinateText(place.pt.latitude)};
        autoCompletedItem.append(poi);
    }
    if (_tableView)
        _tableView->reloadData();
}

TableViewCell* TransferSearchInputViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                        const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = new BaseCell(TableViewCellStyle::Default, kCellIdentifier);
    // A row outside the list is still given a cell, just an empty one.
    if (indexPath.row < 0 || indexPath.row >= autoCompletedItem.size())
        return cell;
    const TransferPoi& poi = autoCompletedItem[indexPath.row];
    cell->textLabel()->setText(poi.name);
    // Map places get the place icon; every other type, including history entries, gets the bus
    // icon.
    cell->imageView()->setImage(Image::named(poi.type() == TransferPoi::MapPlace ? QStringLiteral("icon_table_poi")
                                                                                 : QStringLiteral("icon_table_bus")));
    return cell;
}

void TransferSearchInputViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= autoCompletedItem.size())
        return;
    // The callback may take this screen off the stack: nothing of it is used afterwards.
    const TransferPoi poi = autoCompletedItem[indexPath.row];
    if (_onSelectedPoi) {
        // The function is copied before it is called, so it stays alive even if the call replaces
        // `_onSelectedPoi` or destroys this screen.
        const SelectedPoi callback = _onSelectedPoi;
        callback(poi);
    }
    FMDBUserData history;
    // A point already in the history fails to insert, and its time is refreshed by name instead.
    if (!history.insertTransferPoiHistory(poi))
        history.updateTransferPoiHistoryTimeByName(poi.name);
}

void TransferSearchInputViewController::commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                                                           const IndexPath& indexPath)
{
    // Only history rows can be deleted. Station and place results are not stored, so deleting them
    // would mean nothing.
    if (style != TableViewCellEditingStyle::Delete || !isDataSourceFromHistory || indexPath.row < 0
        || indexPath.row >= autoCompletedItem.size())
        return;
    // The database row goes first, then the list entry, and only then the table row. The table
    // must see a row count that is one smaller when it animates the removal.
    FMDBUserData().deleteTransferPoiHistoryWithName(autoCompletedItem[indexPath.row].name);
    autoCompletedItem.removeAt(indexPath.row);
    tableView->deleteRowsAtIndexPaths({indexPath}, TableViewRowAnimation::Automatic);
}

void TransferSearchInputViewController::chooseMyPosition()
{
    TransferPoi mine;
    // The point carries only its type, with no name or position; the receiver has to handle that.
    mine.setType(TransferPoi::MyPosition);
    QPointer<TransferSearchInputViewController> guard(this);
    if (_onSelectedPoi) {
        const SelectedPoi callback = _onSelectedPoi;
        callback(mine);
    }
    // The callback may have destroyed this screen.
    if (!guard)
        return;
    NavigationController* nav = navigationController();
    // The callback may already have taken this screen off the stack, so it is popped only if it is
    // still on top.
    if (nav && nav->viewControllers().contains(this) && nav->topViewController() == this)
        nav->popViewControllerAnimated(true);
}

void TransferSearchInputViewController::chooseOnMap()
{
    // The picker hands its place straight to the caller and goes away by itself.
    ViewController* picker = ScreenMakers::makePointPicker(_onSelectedPoi);
    // Without a picker the tap does nothing.
    if (!picker)
        return;
    // Shown over the whole stack: the caller takes this screen off it while the picker is up.
    ViewController* presenter = navigationController() ? static_cast<ViewController*>(navigationController()) : this;
    presenter->presentViewController(NavigationController::initWithRootViewController(picker), true);
}
