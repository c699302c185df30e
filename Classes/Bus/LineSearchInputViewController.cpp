/*
 * The line search screen, built on the shared input controller. History rows come from the user
 * database with type 0, and typed text fills autocomplete rows of type 2 from the static database.
 * A chosen row is saved to the history before the station picker replaces this screen. The search
 * button instead opens the picker by keyword for the trimmed text.
 */
#include "Classes/Bus/LineSearchInputViewController.h"

#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Bus/StaSelectRules.h"
#include "Classes/Bus/StaSelectViewController.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "Platform/Core/AppResources.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"

namespace {

std::pair<double, double> latLon()
{
    const kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    // Without an application delegate the position handed on is (1.0, 1.0).
    return app ? std::make_pair(app->lat(), app->lon()) : std::make_pair(1.0, 1.0);
}

}  // namespace

void LineSearchInputViewController::viewDidLoad()
{
    BusBaseInputViewController::viewDidLoad();
    setTitle(AppResources::localizedString(QStringLiteral("ChooseLineView")));
    _uiSearchBar->setPlaceholder(AppResources::localizedString(QStringLiteral("LinePlaceholder")));
}

void LineSearchInputViewController::setUpData()
{
    _historyItems.clear();
    for (const LineHistory& row : FMDBUserData().selectLinesHistory()) {
        InputDisplayItem item;
        // History rows use two spaces before 开往 and no localized word, while the search rows below
        // use the localized drive-to text; saveLine splits whichever text is chosen.
        item.itemName = QStringLiteral("%1  开往%2").arg(row.lineName, row.toStationName);
        item.itemId = row.lineId;
        item.lineName = row.lineName;
        item.inputItemType = 0;
        _historyItems.append(item);
    }
    historyItemCount();
    if (_tableView)
        _tableView->reloadData();
}

void LineSearchInputViewController::searchDataFromDBWithText(const QString& text)
{
    _autoCompleteItems.clear();
    const QString driveTo = AppResources::localizedString(QStringLiteral("BusDriveTo"));
    for (const BaseCityBusLine& line : _db->selectLineWithLineName(text)) {
        InputDisplayItem item;
        item.itemName = QStringLiteral("%1 %2%3").arg(line.name, driveTo, line.lastStationName);
        item.itemId = line._id;
        item.lineName = line.name;
        item.inputItemType = 2;
        _autoCompleteItems.append(item);
    }
    autoCompleteCount();
}

void LineSearchInputViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // An index with no item stops here, before the base handles the selection.
    if (!itemAt(indexPath))
        return;
    BusBaseInputViewController::didSelectRowAtIndexPath(tableView, indexPath);
    // The base's selection sets _selectedItem; one copy feeds both the save and the screen change.
    const InputDisplayItem item = _selectedItem;
    saveLine(item);
    gotoEstationViewControllerWithItem(item);
}

void LineSearchInputViewController::gotoEstationViewControllerWithItem(const InputDisplayItem& item)
{
    const auto [lat, lon] = latLon();
    replaceSelfWith(StaSelectViewController::initWithLid(item.itemId.toInt(), lat, lon, item.lineName));
}

void LineSearchInputViewController::saveLine(const InputDisplayItem& item)
{
    // Splits the row text into the line name and terminus that the history stores.
    const auto [name, terminus] = StaSelectRules::splitLineRowText(item.itemName);
    FMDBUserData db;
    // Once the line's screen has had the server's answer, the row is filed under the server's
    // number of the line: a pick by its static number is the same line, not a new one.
    for (const LineHistory& row : db.selectLinesHistory())
        if (row.lineName == name && StaSelectRules::shouldRenumber(row.lineId, item.itemId))
            db.deleteLineHistoryWithlid(row.lineId);
    // When the insert fails, the existing row for this id only has its time refreshed.
    if (!db.saveLineHistoryWithLineName(name, item.itemId, terminus))
        db.updateLineHistoryTimeByLid(item.itemId);
}

void LineSearchInputViewController::searchBarSearchButtonClicked(SearchBar* searchBar)
{
    pushViewController(trimmed(searchBar->text()));
}

void LineSearchInputViewController::pushViewController(const QString& text)
{
    // Empty text shows a toast and stays on this screen; the search button path trims the text
    // before it gets here.
    if (text.isEmpty()) {
        Toast::showText(AppResources::localizedString(QStringLiteral("plzInputKeyword")));
        return;
    }
    const auto [lat, lon] = latLon();
    replaceSelfWith(StaSelectViewController::initWithKeyword(text, lat, lon));
}

void LineSearchInputViewController::commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                                                       const IndexPath& indexPath)
{
    // The stored row goes first; the base takes the row off the list.
    const InputDisplayItem* item = itemAt(indexPath);
    // Only history rows, of type 0, touch stored data; autocomplete rows are left to the base
    // alone. Matching on the id removes every history entry for that line.
    if (style == TableViewCellEditingStyle::Delete && item && item->inputItemType == 0) {
        const QString lid = item->itemId;
        FMDBUserData().deleteLineHistoryWithlid(lid);
        _historyItems.removeIf([&](const InputDisplayItem& h) { return h.itemId == lid; });
    }
    BusBaseInputViewController::commitEditingStyle(tableView, style, indexPath);
}
