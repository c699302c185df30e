/*
 * Runs the shared search screen. viewDidLoad builds the search bar and the list below it, and
 * viewWillAppear hides the navigation bar and calls the heirs' setUpData. On each text change the
 * screen either rebuilds the history and nearby display lists, or clears them and asks
 * searchDataFromDBWithText for matches. displayCopy turns the three source lists into display
 * lists and tags each item with its kind; every table callback maps an index path to an item
 * through itemAt and SearchListRules. The search button pops the screen before handing the text to
 * the delegate.
 */
#include "Classes/Bus/BusBaseInputViewController.h"

#include "Classes/App/CommonUtils.h"
#include "Classes/Bus/SearchListRules.h"
#include "Classes/Widget/BaseCell.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Toast.h"

namespace {

// Builds the shown form of a list: only name, id and either the distance (nearby) or the line name
// carry over, and every item is stamped with type, which later decides the detail text and whether
// the row can be deleted.
QList<InputDisplayItem> displayCopy(const QList<InputDisplayItem>& source, unsigned type, bool withDistance)
{
    QList<InputDisplayItem> out;
    out.reserve(source.size());
    for (const InputDisplayItem& item : source) {
        InputDisplayItem shown;
        shown.itemName = item.itemName;
        shown.itemId = item.itemId;
        if (withDistance)
            shown.distance = item.distance;
        else
            shown.lineName = item.lineName;
        shown.inputItemType = type;
        out.append(shown);
    }
    return out;
}

}  // namespace

BusBaseInputViewController::BusBaseInputViewController() = default;
BusBaseInputViewController::~BusBaseInputViewController() = default;

QString BusBaseInputViewController::trimmed(const QString& text)
{
    return text.trimmed();
}

void BusBaseInputViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Each load gets its own static-data handle and starts from empty lists; the heirs fill them
    // in setUpData, which runs later from viewWillAppear.
    _db = std::make_unique<FMDBCityStaticBusData>();
    _autoCompleteItems.clear();
    _historyItems.clear();
    _locationItems.clear();
    _autoCompleteDisplay.clear();
    _historyDisplay.clear();
    _locationDisplay.clear();
    // Without an area detail the city code is empty.
    _currentCityCode = _currentAreaDetail ? _currentAreaDetail->code : QString();

    // The bar starts at y 20 and is 40 tall, so it ends at 60, which the list below takes as its
    // top.
    _uiSearchBar = CustomSearchBar::initWithFrame(QRectF(0, 20, view()->width(), 40), QString());
    _uiSearchBar->setDelegate(this);
    _uiSearchBar->setShowsCancelButton(true, true);
    // With the navigation bar hidden, the bar's "返回" is this screen's back button.
    navigationItem()->setBackControl(_uiSearchBar->cancelButton());
    _uiSearchBar->setShowsBackground(false);
    _uiSearchBar->setReturnKeyType(ReturnKeyType::Done);
    _uiSearchBar->setEnablesReturnKeyAutomatically(false);
    auto* tap = new TapGestureRecognizer();
    // The tap action holds only a guarded pointer, so a tap arriving after this screen is
    // destroyed does nothing.
    QPointer<BusBaseInputViewController> guard(this);
    tap->addAction([guard](GestureRecognizer*) {
        if (guard)
            guard->singleTapAction();
    });
    _uiSearchBar->addGestureRecognizer(tap);
    view()->addSubview(_uiSearchBar);

    // The list fills the view below the search bar (which ends at 60, not at a navigation
    // bar's 64: taking 64 off the height left a band at the bottom).
    const double top = _uiSearchBar->frame().bottom();
    // For a view 568 tall the list runs from 60 with a height of 508.
    _tableView = new TableView(QRectF(0, top, view()->width(), view()->height() - top));
    _tableView->setBackgroundColor(Color::clearColor());
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    CommonUtils::setExtraCellLineHidden(_tableView);
    view()->addSubview(_tableView);
    // Asks for focus already here; viewDidAppear asks once more after the screen is shown.
    _uiSearchBar->becomeFirstResponder();
}

void BusBaseInputViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The keyboard is up from the start: the field takes the focus once the screen shows.
    if (!_keyboardShownOnce && _uiSearchBar) {
        _keyboardShownOnce = true;
        _uiSearchBar->becomeFirstResponder();
    }
}

void BusBaseInputViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(true, animated);
        // The stack is remembered so viewWillDisappear can show its bar again.
        _nav = nav;
    }
    // Runs on every appearance, so the heirs reload their source lists each time the screen comes
    // back.
    setUpData();
}

void BusBaseInputViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (_nav)
        _nav->setNavigationBarHidden(false, animated);
}

void BusBaseInputViewController::historyItemCount()
{
    // Rebuilds the history display list from _historyItems with type 0 and the line name; the list
    // is replaced, not appended to.
    _historyDisplay = displayCopy(_historyItems, 0, false);
}

void BusBaseInputViewController::autoCompleteCount()
{
    // Matches get type 2 and carry the line name.
    _autoCompleteDisplay = displayCopy(_autoCompleteItems, 2, false);
}

void BusBaseInputViewController::locItemCount()
{
    // Nearby items get type 1 and carry the distance instead of the line name.
    _locationDisplay = displayCopy(_locationItems, 1, true);
}

const InputDisplayItem* BusBaseInputViewController::itemAt(const IndexPath& indexPath) const
{
    using SearchListRules::List;
    // SearchListRules decides from the three display sizes which list a section shows; a section
    // it maps to none of them yields null, as does a row outside the list.
    const List list = SearchListRules::listOfSection(int(_autoCompleteDisplay.size()), int(_historyDisplay.size()),
                                                     int(_locationDisplay.size()), indexPath.section);
    const QList<InputDisplayItem>* items = list == List::Matches ? &_autoCompleteDisplay
        : list == List::History                                  ? &_historyDisplay
        : list == List::Nearby                                   ? &_locationDisplay
                                                                 : nullptr;
    if (!items || indexPath.row < 0 || indexPath.row >= items->size())
        return nullptr;
    // The pointer is into the display list and holds only until that list next changes.
    return &items->at(indexPath.row);
}

void BusBaseInputViewController::setSelectedItem(const IndexPath& indexPath)
{
    // A missing row leaves the previous selection in place.
    if (const InputDisplayItem* item = itemAt(indexPath))
        _selectedItem = *item;
}

int BusBaseInputViewController::numberOfSectionsInTableView(TableView*)
{
    return SearchListRules::numberOfSections(int(_autoCompleteDisplay.size()), int(_historyDisplay.size()),
                                             int(_locationDisplay.size()));
}

int BusBaseInputViewController::numberOfRowsInSection(TableView*, int section)
{
    return SearchListRules::numberOfRows(int(_autoCompleteDisplay.size()), int(_historyDisplay.size()),
                                         int(_locationDisplay.size()), section);
}

QString BusBaseInputViewController::titleForHeaderInSection(TableView*, int section)
{
    return SearchListRules::titleForHeader(int(_autoCompleteDisplay.size()), int(_historyDisplay.size()),
                                           int(_locationDisplay.size()), section);
}

TableViewCell* BusBaseInputViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    static const QString identifier = QStringLiteral("Cell");
    // Reused cells keep their old texts, so both labels are set on every pass, with empty text for
    // a missing item.
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new BaseCell(TableViewCellStyle::Subtitle, identifier);
    cell->detailTextLabel()->setTextColor(Color::grayColor());
    const InputDisplayItem* item = itemAt(indexPath);
    cell->textLabel()->setText(item ? item->itemName : QString());
    // Only nearby items (type 1) show a distance, multiplied by 1000 and rounded to whole metres:
    // 0.35 shows as 约350米.
    cell->detailTextLabel()->setText(
        item && item->inputItemType == 1 ? QStringLiteral("约%1米").arg(item->distance * 1000, 0, 'f', 0) : QString());
    return cell;
}

void BusBaseInputViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The row is deselected at once and the item is only recorded in _selectedItem.
    tableView->deselectRowAtIndexPath(indexPath, true);
    setSelectedItem(indexPath);
}

bool BusBaseInputViewController::canEditRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // Only the rider's own history can be swiped away.
    const InputDisplayItem* item = itemAt(indexPath);
    return item && item->inputItemType == 0;
}

void BusBaseInputViewController::commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                                                    const IndexPath& indexPath)
{
    if (style != TableViewCellEditingStyle::Delete)
        return;
    // The deleted item is left in _selectedItem, readable through selectedItem().
    setSelectedItem(indexPath);
    const InputDisplayItem* item = itemAt(indexPath);
    // Only history rows (type 0) go; the check repeats canEditRowAtIndexPath's.
    if (!item || item->inputItemType != 0)
        return;
    // Only the display list is changed here; _historyItems is left as it is.
    _historyDisplay.removeAt(indexPath.row);
    // When this was the last history row and nearby items remain, the whole section is deleted;
    // otherwise just the row.
    if (_historyDisplay.isEmpty() && !_locationDisplay.isEmpty())
        tableView->deleteSections({indexPath.section}, TableViewRowAnimation::Automatic);
    else
        tableView->deleteRowsAtIndexPaths({indexPath}, TableViewRowAnimation::Automatic);
}

void BusBaseInputViewController::searchBarTextDidBeginEditing(SearchBar* searchBar)
{
    if (Button* cancel = searchBar->cancelButton()) {
        cancel->setTitle(QStringLiteral("返回"));
        // The dynamic property marks a button already wired, so editing again retitles it but adds
        // no second target.
        if (!cancel->property("retitled").toBool()) {
            cancel->setProperty("retitled", true);
            cancel->addTarget(this, &BusBaseInputViewController::searchCancelBtnDo, ControlEventTouchUpInside);
        }
    }
}

void BusBaseInputViewController::searchCancelBtnDo()
{
    if (_uiSearchBar) {
        // Dropping the focus hides the keyboard.
        _uiSearchBar->resignFirstResponder();
        // The button is re-enabled because it also serves as the back control set in viewDidLoad.
        if (Button* cancel = _uiSearchBar->cancelButton())
            cancel->setEnabled(true);
    }
}

void BusBaseInputViewController::scrollViewDidScroll(ScrollView*)
{
    // Any scroll of the list takes the focus from the field.
    searchCancelBtnDo();
}

void BusBaseInputViewController::singleTapAction()
{
    if (_uiSearchBar)
        _uiSearchBar->becomeFirstResponder();
}

void BusBaseInputViewController::searchBarTextDidChange(SearchBar*, const QString& text)
{
    // Whitespace-only text counts as empty: "  " shows history and nearby again.
    const QString typed = trimmed(text);
    if (typed.isEmpty()) {
        _autoCompleteDisplay.clear();
        historyItemCount();
        locItemCount();
    } else {
        // With text only matches show, and the heir's search fills them.
        _historyDisplay.clear();
        _locationDisplay.clear();
        searchDataFromDBWithText(typed);
    }
    // Reloaded in both cases so the sections follow the changed lists.
    _tableView->reloadData();
}

void BusBaseInputViewController::searchBarCancelButtonClicked(SearchBar*)
{
    if (NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void BusBaseInputViewController::goBack()
{
    // Unlike the cancel button's pop this one is not animated; the search button uses it before
    // calling the delegate.
    if (NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(false);
}

void BusBaseInputViewController::searchBarSearchButtonClicked(SearchBar* searchBar)
{
    const QString text = trimmed(searchBar->text());
    if (text.isEmpty()) {
        // Empty or whitespace-only text keeps the screen open with a hint.
        Toast::showText(QStringLiteral("请输入查询内容"));
        return;
    }
    // The delegate is read into a local guard before the pop, so the call after goBack uses no
    // member of this screen; a gone listener, or one that is not a CallBackDelegate, hears
    // nothing.
    QPointer<QObject> listener = delegate;
    goBack();
    if (auto* callback = dynamic_cast<CallBackDelegate*>(listener.data()))
        callback->callBackWithKeyWord(text);
}

void BusBaseInputViewController::replaceSelfWith(ViewController* screen)
{
    NavigationController* nav = navigationController();
    if (!nav) {
        // The screen is owned from here on: without a stack it is deleted.
        delete screen;
        return;
    }
    QList<ViewController*> stack = nav->viewControllers();
    // The last entry is dropped and screen takes its place in one animated change.
    if (!stack.isEmpty())
        stack.removeLast();
    stack.append(screen);
    nav->setViewControllers(stack, true);
}
