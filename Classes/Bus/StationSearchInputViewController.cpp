/*
 * Drives the station search screen built on BusBaseInputViewController. It fills the history,
 * nearby and autocomplete lists that the base class shows, and acts on a pick according to
 * inputType. History rows are read from and written to FMDBUserData; nearby rows come from
 * GetNearByStations around the stored position; autocomplete rows come from the base's station
 * database. A keyword submitted with the search key goes to a StationResolver, and onKeywordAnswer
 * decides which screen follows.
 */
#include "Classes/Bus/StationSearchInputViewController.h"

#include "Classes/Bus/StationDetailViewController.h"
#include "Classes/Data/DB/CustomPOIManager.h"
#include "Classes/Data/DB/FMDBUserData.h"
#include "Classes/Data/DataContext.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/AppResources.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Toast.h"

StationSearchInputViewController::StationSearchInputViewController() = default;

StationSearchInputViewController::~StationSearchInputViewController() = default;

void StationSearchInputViewController::viewDidLoad()
{
    BusBaseInputViewController::viewDidLoad();
    const auto localized = [](const char* key) { return AppResources::localizedString(QString::fromLatin1(key)); };
    // Mode 0 changes only the placeholder, modes 5 to 7 set both title and placeholder, and any
    // other mode keeps what the base class set.
    switch (inputType) {
    case 0: _uiSearchBar->setPlaceholder(QStringLiteral("选择您的枢纽站点")); break;
    case 5:
        setTitle(localized("ChooseStationView"));
        _uiSearchBar->setPlaceholder(localized("StationPlaceholder"));
        break;
    case 6:
        setTitle(localized("ChooseFromStationView"));
        _uiSearchBar->setPlaceholder(localized("StaStartPlaceholder"));
        break;
    case 7:
        setTitle(localized("ChooseToStationView"));
        _uiSearchBar->setPlaceholder(localized("StaEndPlaceholder"));
        break;
    default: break;
    }

    // The rider's position as the app delegate last stored it (1, 1 without a fix).
    _lat = DataContext::currentLat();
    _lon = DataContext::currentLon();
    // Nearby stations are asked for once per load; the answer can arrive before or after the table
    // exists, so the reload is guarded.
    _nearby = std::make_unique<GetNearByStations>();
    _nearby->setCallback([this](const Poi& poi) {
        QList<InputDisplayItem> items;
        for (const PoiListItem& station : poi.list) {
            InputDisplayItem item;
            // Row types: 0 history, 1 nearby, 2 autocomplete; commitEditingStyle allows deletes
            // only for type 0.
            item.inputItemType = 1;
            item.itemName = station.name;
            item.itemId = station._id;
            item.distance = station.distance;
            items.append(item);
        }
        // Each batch is sorted by distance, then appended, so rows from an earlier callback stay
        // ahead of it.
        InputDisplayItem::sortWithDistance(items);
        _locationItems.append(items);
        locItemCount();
        if (_tableView)
            _tableView->reloadData();
    });
    _nearby->getPoiWithLon(_lon, _lat);
}

void StationSearchInputViewController::setUpData()
{
    // The list is rebuilt from storage on every call, so it mirrors the stored history each time.
    _historyItems.clear();
    for (const StationHistory& row : FMDBUserData().selectStationsHistory()) {
        InputDisplayItem item;
        item.inputItemType = 0;
        item.itemName = row.stationName;
        item.itemId = row.sid;
        _historyItems.append(item);
    }
    historyItemCount();
    if (_tableView)
        _tableView->reloadData();
}

void StationSearchInputViewController::searchDataFromDBWithText(const QString& text)
{
    _autoCompleteItems.clear();
    for (const StationTypePos& station : _db->selectStationWithStationName(text)) {
        InputDisplayItem item;
        item.inputItemType = 2;
        item.itemName = station.name;
        // Every row type keeps its id as text, so the numeric station id is converted here.
        item.itemId = QString::number(station.stationId);
        _autoCompleteItems.append(item);
    }
    autoCompleteCount();
}

void StationSearchInputViewController::saveStationHistoryWithName(const QString& name, const QString& sid)
{
    FMDBUserData db;
    // A failed save falls back to refreshing the time of the stored row with the same sid.
    if (!db.saveStationHistoryWithStationName(name, sid))
        db.updateStationHistoryTimeBySid(sid);
}

void StationSearchInputViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // An index with no item behind it is ignored; otherwise the pick is read from _selectedItem
    // after the base class has handled the selection.
    if (!itemAt(indexPath))
        return;
    BusBaseInputViewController::didSelectRowAtIndexPath(tableView, indexPath);
    const InputDisplayItem item = _selectedItem;
    // Every mode records the pick in history, mode 0 included, even when the name is refused
    // afterwards.
    saveStationHistoryWithName(item.itemName, item.itemId);
    switch (inputType) {
    case 5: onGetStationWithName(item.itemName); break;
    case 6:
    case 7: {
        // The callback and delegate are copied before the pop, which may release this screen; the
        // QPointer turns null if the listener is gone.
        const Callback done = callback;
        const QPointer<QObject> listener = delegate;
        if (NavigationController* nav = navigationController())
            nav->popViewControllerAnimated(false);
        // When both a delegate and a callback are set, both get the name.
        if (auto* target = dynamic_cast<CallBackDelegate*>(listener.data()))
            target->callBackWithIDKeyword(inputType, item.itemName);
        if (done)
            done(item.itemName, nullptr);
        break;
    }
    case 3: replaceSelfWith(StationDetailViewController::initWithKeyword(item.itemName)); break;
    case 0:
        if (customPoi)
            nameCustomPoi(item.itemName);
        break;
    default: break;
    }
}

void StationSearchInputViewController::onGetStationWithName(const QString& name)
{
    bool located = false;
    // A stored station counts as located when either coordinate is non-zero; a text that does not
    // parse reads as 0.
    for (const StationTypePos& row : _db->selectStationWithStationName(name, 1)) {
        if (row.lon.toDouble() != 0 || row.lat.toDouble() != 0) {
            located = true;
            break;
        }
    }
    // With no located row, the detail screen takes this screen's place and searches by name.
    if (!located) {
        replaceSelfWith(StationDetailViewController::initWithKeyword(name));
        return;
    }
    // Copied before the pop for the same reason as in the mode 6 and 7 branch.
    const Callback done = callback;
    if (NavigationController* nav = navigationController())
        nav->popViewControllerAnimated(true);
    if (done)
        done(name, nullptr);
}

void StationSearchInputViewController::nameCustomPoi(const QString& name)
{
    // Names are compared exactly, so a difference in case or spacing counts as a new name.
    for (const CustomPoi& stored : CustomPOIManager(QString::fromLatin1(CustomPOIManager::kTableName)).getAllData()) {
        if (stored.name() == name) {
            Toast::showText(QStringLiteral("已有相同名称"));
            return;
        }
    }
    // customPoi holds a value here: the only caller is mode 0 after checking it.
    customPoi->setName(name);
    // The hub-point screens close this search themselves when they take the named place.
    if (callback)
        callback(name, &*customPoi);
}

void StationSearchInputViewController::searchBarSearchButtonClicked(SearchBar* searchBar)
{
    _typedKeyword = searchBar->text();
    // The raw text is kept for the choice case, while the trimmed text is what gets asked.
    pushViewController(trimmed(_typedKeyword));
}

void StationSearchInputViewController::pushViewController(const QString& typed)
{
    // Input of blanks only trims to empty and gets the prompt instead of a request.
    if (typed.isEmpty()) {
        Toast::showText(AppResources::localizedString(QStringLiteral("plzInputKeyword")));
        return;
    }
    // Created on first use with only an answer callable, so a lost exchange or a missing
    // credential leaves the screen as it is.
    if (!_resolver) {
        _resolver = std::make_unique<StationResolver>();
        _resolver->setAnswer([this](const StationRules::StationAnswer& answer) { onKeywordAnswer(answer); });
    }
    // A new keyword cancels any request still pending inside the resolver.
    _resolver->getDataFromNetWorkWithStationName(typed);
}

void StationSearchInputViewController::onKeywordAnswer(const StationRules::StationAnswer& answer)
{
    using Kind = StationRules::StationAnswer::Kind;
    switch (answer.kind) {
    case Kind::Station:
        // History gets the server's name and id, which may differ from what the rider typed.
        saveStationHistoryWithName(answer.station.name, QString::number(answer.station.stationId));
        pushStationDetailControllerWithStationID(answer.station.stationId);
        break;
    case Kind::Choice:
        // The detail screen offers the choice and loads the pick.
        if (NavigationController* nav = navigationController())
            nav->pushViewController(StationDetailViewController::initWithKeyword(_typedKeyword), true);
        break;
    // The station screen that would have answered is never shown, so its alerts close nothing:
    // the rider stays on the search with the typed name.
    case Kind::Empty: DialogUtils::createDialogWithDelegate(nullptr, answer.message, kPopAlertTag); break;
    case Kind::NoStation:
        DialogUtils::createDialogWithDelegate(nullptr, QStringLiteral("不存在此站点"), kPopAlertTagLong);
        break;
    }
}

void StationSearchInputViewController::pushStationDetailControllerWithStationID(int stationId)
{
    // Ids of zero or below push nothing.
    if (stationId <= 0)
        return;
    if (NavigationController* nav = navigationController())
        nav->pushViewController(StationDetailViewController::initWithStationId(stationId), true);
}

void StationSearchInputViewController::commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                                                          const IndexPath& indexPath)
{
    const InputDisplayItem* item = itemAt(indexPath);
    // Only history rows (type 0) are removed from storage; every style still goes on to the base
    // class.
    if (style == TableViewCellEditingStyle::Delete && item && item->inputItemType == 0) {
        const QString sid = item->itemId;
        FMDBUserData().deleteStationHistoryWithSid(sid);
        // Each local history row with that sid is dropped, matching the delete by sid in storage.
        _historyItems.removeIf([&](const InputDisplayItem& h) { return h.itemId == sid; });
    }
    BusBaseInputViewController::commitEditingStyle(tableView, style, indexPath);
}
