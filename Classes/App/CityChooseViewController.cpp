/*
 * Screen for picking the current city. It shows a search bar above a table: the located city, a
 * grid of hot cities, then one section per letter. It fills the table from cities stored in the
 * database and requests a fresh area list, which is saved before the sections are rebuilt. Picking
 * a city requests its details, and that reply updates the current-city table and the app delegate.
 * It also queues storage of the city's data sources and place categories behind a worker job that
 * creates the city's file. Only one request is out at a time, and _isOnSearch switches the table
 * to a single section of search results.
 */
#include "Classes/App/CityChooseViewController.h"

#include "Classes/App/HelpViewController.h"
#include "Classes/App/LaunchRequests.h"
#include "Classes/App/ReplyCheck.h"
#include "Classes/App/ServerAddress.h"
#include "Classes/App/kavriAppDelegate.h"
#include "Classes/Data/DB/CityDBManager.h"
#include "Classes/Data/DB/CurrenCityDBManager.h"
#include "Classes/Data/DB/DataSourceDBManager.h"
#include "Classes/Data/DB/PoiCategoryDBManager.h"
#include "Classes/Data/Json.h"
#include "Classes/Data/Model/SingleArea.h"
#include "Classes/Data/ReplyValues.h"
#include "Classes/Data/SystemPoisSink.h"
#include "Classes/Widget/CommCell.h"
#include "Classes/Widget/CustomSearchBar.h"
#include "Classes/Widget/DialogUtils.h"
#include "Platform/Core/Config.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Toast.h"

namespace {
// cellForRowAtIndexPath dequeues with these identifiers and qobject_casts the result, so each one
// must stay paired with the class registered for it.
const QString kCommCellId = QStringLiteral("CommCell");
const QString kHotCellId = QStringLiteral("cell2");
}  // namespace

CityChooseViewController::CityChooseViewController(bool isFirstRun) : _isFirstRun(isFirstRun) {}

CityChooseViewController* CityChooseViewController::initWithIsFirstRun(bool isFirstRun)
{
    auto* chooser = new CityChooseViewController(isFirstRun);
    chooser->view();
    return chooser;
}

void CityChooseViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setTitleViewWithTitleTextWithoutIcon(QStringLiteral("城市选择"));
    // The refresh button requests the area list again.
    setUpBarButtonWithType(BarButtonKindRefresh, &CityChooseViewController::refreshCityChooseAction);

    const double w = view()->width();
    _searchBar = CustomSearchBar::initWithFrame(QRectF(0, 0, w, kSearchBarHeight), QString());
    _searchBar->setPlaceholder(QStringLiteral("输入城市名或拼音"));
    _searchBar->setDelegate(this);
    _searchBar->setReturnKeyType(ReturnKeyType::Done);
    _searchBar->setAutoresizingMask(AutoresizingFlexibleWidth);

    // The table starts below the search bar; moveSearchBarBy shifts its top edge together with the
    // bar.
    _tableView = new TableView(QRectF(0, kSearchBarHeight, w, view()->height() - kSearchBarHeight));
    _tableView->setBackgroundColor(Color::whiteColor());
    _tableView->setSeparatorStyle(TableViewSeparatorStyle::None);
    _tableView->setTableFooterView(new View(QRectF(0, 0, w, 0)));
    _tableView->setSectionIndexColor(Color::fromHex(QStringLiteral("#42b7ea")));
    _tableView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    _tableView->registerClassForCellReuseIdentifier<CommCell>(kCommCellId);
    _tableView->registerClassForCellReuseIdentifier<HotCityTableCellTableViewCell>(kHotCellId);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    view()->addSubview(_tableView);

    // The veil has zero height here; keyboardWillShow gives it its real frame.
    _backView = new View(QRectF(0, kSearchBarHeight, w, 0));
    _backView->setBackgroundColor(Color::rgb(0, 0, 0, 0.3));
    _backView->setHidden(true);
    _backView->setUserInteractionEnabled(true);
    auto* tap = new TapGestureRecognizer();
    // The QPointer makes a tap that arrives after the controller is destroyed do nothing.
    QPointer<CityChooseViewController> self(this);
    tap->addAction([self](GestureRecognizer*) {
        if (self)
            self->backViewTapped();
    });
    _backView->addGestureRecognizer(tap);
    view()->addSubview(_backView);
    // The search bar is added last so it sits above both the veil and the table.
    view()->addSubview(_searchBar);

    Keyboard::addWillShowObserver(this, [this](const KeyboardInfo& info) { keyboardWillShow(info); });
    Keyboard::addWillHideObserver(this, [this](const KeyboardInfo& info) { keyboardWillHide(info); });

    // Cities already stored are shown at once, before the requested list arrives.
    setUpData();
    refreshCityChooseAction();
    // Registering here lets callBackWithGeoCityName refresh the located row.
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->locationUpdateCallbackDelegate = this;
}

void CityChooseViewController::viewDidAppear(bool animated)
{
    BaseTitleClickableViewController::viewDidAppear(animated);
    // Removed on every appearance, so a left button set in between is cleared again.
    if (_isFirstRun)
        navigationItem()->setLeftBarButtonItem(nullptr);
}

void CityChooseViewController::vctrlBack()
{
    dismissViewControllerAnimated(true);
}

void CityChooseViewController::setUpData()
{
    _cities = City::sortedByCode(CityDBManager(QString::fromLatin1(CityDBManager::kTableName)).getAllRecord());
    // Section 0 starts again at "定位中": the located city is named only when the new list
    // still holds it.
    _sections = CityChooserRules::buildSections(_cities);
    // Fills in the located city's name and reloads the table.
    updataLocationCity();
}

void CityChooseViewController::updataLocationCity()
{
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();
    const QString located = app ? app->currentLocationCity() : QString();
    // When the located city is not in the list, nothing here changes, and the row keeps the text
    // buildSections gave it.
    const int index = CityChooserRules::locatedCityIndex(_cities, located);
    if (index >= 0) {
        _currentLocCityCode = _cities[index].code;
        _sections.locatedName = _cities[index].name;
    }
    if (_tableView)
        _tableView->reloadData();
}

void CityChooseViewController::showHelpView()
{
    const QString key = QStringLiteral("hadShowHelpViewInHomeVC");
    // Once the flag is set, the help view is never presented again.
    if (UserDefaults::standard().boolForKey(key))
        return;
    presentViewController(HelpViewController::initWithNeedDismiss(true), false);
    UserDefaults::standard().setBool(key, true);
}

// ---- the list

int CityChooseViewController::numberOfSectionsInTableView(TableView*)
{
    return _isOnSearch ? 1 : _sections.sectionCount();
}

int CityChooseViewController::numberOfRowsInSection(TableView*, int section)
{
    if (_isOnSearch)
        return static_cast<int>(arrayOfSearchResult.size());
    // Sections 0 and 1 each hold one row: the located city and the grid of hot cities.
    if (section == 0 || section == 1)
        return 1;
    // Letter sections start at table section 2; value() gives an empty list for an unknown index,
    // so such a section has 0 rows.
    return static_cast<int>(_sections.letterSections.value(section - 2).size());
}

QStringList CityChooseViewController::sectionIndexTitlesForTableView(TableView*)
{
    return _isOnSearch ? QStringList() : _sections.indexTitles;
}

double CityChooseViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // The hot row's height grows with the number of hot cities.
    if (!_isOnSearch && indexPath.section == 1)
        return CityChooserRules::hotRowHeight(_sections.hotCities.size());
    return kRowHeight;
}

View* CityChooseViewController::viewForHeaderInSection(TableView* tableView, int section)
{
    auto* header = new View(QRectF(0, 0, tableView->width(), kHeaderHeight));
    header->setBackgroundColor(Color::fromHex(QStringLiteral("e1e1e1")));
    auto* label = new Label(QRectF(10, 0, 100, kHeaderHeight));
    label->setFont(Font::systemFontOfSize(13));
    label->setTextColor(Color::blackColor());
    label->setText(CityChooserRules::headerTitle(_sections, section, _isOnSearch));
    header->addSubview(label);
    return header;
}

TableViewCell* CityChooseViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    if (!_isOnSearch && indexPath.section == 1) {
        auto* hot
            = qobject_cast<HotCityTableCellTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(kHotCellId));
        // The hot cell reports its button taps to onBtnClickWithIndex.
        hot->setContentWithArray(_sections.hotCities);
        hot->delegate = this;
        return hot;
    }
    auto* cell = qobject_cast<CommCell*>(tableView->dequeueReusableCellWithIdentifier(kCommCellId));
    // Cells are reused, so each one's look is set again on every dequeue.
    cell->hideLeftImgv();
    cell->setSelectionStyle(TableViewCellSelectionStyle::Gray);
    if (!_isOnSearch && indexPath.section == 0) {
        cell->middleLabel()->setText(_sections.locatedName);
        cell->bottomline()->setHidden(true);
        return cell;
    }
    // operator[] here expects a valid letter section.
    const QList<City>& rows = _isOnSearch ? arrayOfSearchResult : _sections.letterSections[indexPath.section - 2];
    const City& city = rows[indexPath.row];
    cell->baseCellMainLabel()->setText(CityChooserRules::rowTitle(city));
    cell->baseCellAssLabel()->setText(city.data_source);
    if (city.isDownLoadedOfflineMap)
        cell->map()->setImage(Image::named(QStringLiteral("icon_offlinemap")));
    if (city.isHaveRealTimeBusData())
        cell->busData()->setImage(Image::named(QStringLiteral("icon_busdata")));
    // No separator is drawn under the last row of a section.
    cell->bottomline()->setHidden(indexPath.row == rows.size() - 1);
    return cell;
}

void CityChooseViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (_isOnSearch) {
        // The bounds check covers results that changed between display and tap.
        if (indexPath.row < arrayOfSearchResult.size())
            chooseCity(arrayOfSearchResult[indexPath.row]);
        return;
    }
    // Taps on the hot row itself do nothing; only its buttons act.
    if (indexPath.section == 1)
        return;
    if (indexPath.section == 0) {
        if (_currentLocCityCode.isEmpty()) {
            Toast::showText(QStringLiteral("正在定位中，请稍后"));
            return;
        }
        // The located row is looked up by code so it goes through the same construction check as
        // the other rows; if the list no longer holds the city, nothing happens.
        for (const City& city : std::as_const(_cities))
            if (city.code == _currentLocCityCode)
                return chooseCity(city);
        return;
    }
    // The section is taken by value; an unknown index gives an empty list, so the row check fails.
    const QList<City> rows = _sections.letterSections.value(indexPath.section - 2);
    if (indexPath.row < rows.size())
        chooseCity(rows[indexPath.row]);
}

void CityChooseViewController::chooseCity(const City& city)
{
    // A city under construction gets a dialog and no request.
    if (CityChooserRules::isUnderConstruction(city)) {
        DialogUtils::createDialogWithDelegate(this, QStringLiteral("当前城市正在努力建设中"));
        return;
    }
    getSingleCityWithCityCode(city.code);
}

void CityChooseViewController::onBtnClickWithIndex(int index)
{
    // The hot buttons fetch the city whatever its status.
    if (index >= 0 && index < _sections.hotCities.size())
        getSingleCityWithCityCode(_sections.hotCities[index].code);
}

// ---- the search

void CityChooseViewController::moveSearchBarBy(double dy)
{
    // Only the table's top edge moves, so it grows or shrinks with the bar, and the veil is
    // re-anchored under the bar.
    _searchBar->setY(_searchBar->y() + dy);
    _tableView->setFrame(_tableView->frame().adjusted(0, dy, 0, 0));
    _backView->setY(_searchBar->frame().bottom());
}

void CityChooseViewController::searchBarTextDidBeginEditing(SearchBar*)
{
    // Without the navigation bar the view reaches up under the status bar: the bar steps down.
    if (!_searchBarMoved && _searchBar->y() < Screen::statusBarHeight()) {
        moveSearchBarBy(Screen::statusBarHeight());
        // The flag makes later edits skip the shift and lets endSearch undo exactly that amount.
        _searchBarMoved = true;
    }
    if (NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(true, true);
    _searchBar->setShowsCancelButton(true, true);
}

void CityChooseViewController::searchBarTextDidChange(SearchBar*, const QString& text)
{
    // Clearing the text leaves search mode while editing goes on, and the veil shows again.
    if (text.isEmpty()) {
        _isOnSearch = false;
        arrayOfSearchResult.clear();
        _backView->setHidden(false);
    } else {
        _isOnSearch = true;
        _backView->setHidden(true);
        // Every change of text filters the whole city list again.
        arrayOfSearchResult = CityChooserRules::search(_cities, text);
    }
    _tableView->reloadData();
}

void CityChooseViewController::searchBarCancelButtonClicked(SearchBar*)
{
    endSearch();
}

void CityChooseViewController::backViewTapped()
{
    // The veil shows only while the search is being edited; the touch on it may already have
    // taken the focus from the field.
    endSearch();
}

void CityChooseViewController::endSearch()
{
    if (_searchBarMoved) {
        moveSearchBarBy(-Screen::statusBarHeight());
        _searchBarMoved = false;
    }
    _searchBar->setText(QString());
    _isOnSearch = false;
    arrayOfSearchResult.clear();
    _tableView->reloadData();
    if (NavigationController* nav = navigationController())
        nav->setNavigationBarHidden(false, true);
    _searchBar->setShowsCancelButton(false, true);
    // Resigning hides the keyboard; the veil is hidden on the next line whether or not
    // keyboardWillHide runs.
    _searchBar->resignFirstResponder();
    _backView->setHidden(true);
}

void CityChooseViewController::keyboardWillShow(const KeyboardInfo& info)
{
    // The veil shows only while the field is empty; once there is text, the results take its
    // place.
    if (!_searchBar->text().isEmpty())
        return;
    // The veil covers from the bar's bottom down to the keyboard: for example, a screen of 800, a
    // keyboard of 300 and a bar of 44 give a height of 456.
    _backView->setFrame(QRectF(0, _searchBar->frame().bottom(), view()->width(),
                               Screen::bounds().height() - info.height - _searchBar->height()));
    _backView->setHidden(false);
}

void CityChooseViewController::keyboardWillHide(const KeyboardInfo&)
{
    _backView->setHidden(true);
}

void CityChooseViewController::scrollViewWillBeginDragging(ScrollView*)
{
    // The keyboard goes; the cancel button stays usable to end the search.
    if (_searchBar->isFirstResponder())
        _searchBar->resignFirstResponder();
}

void CityChooseViewController::callBackWithGeoCityName(const QString& cityName)
{
    // The name is ignored, and the delegate's current location city is read again.
    Q_UNUSED(cityName);
    updataLocationCity();
}

void CityChooseViewController::loadDataWithUrlStr(const QUrl& url,
                                                  void (CityChooseViewController::*finishAction)(const NetworkRequest&),
                                                  void (CityChooseViewController::*failAtion)(const NetworkRequest&))
{
    // A new request cancels and replaces the one still out.
    if (baseNetworkUtils)
        baseNetworkUtils->cancelRequest();
    baseNetworkUtils = std::make_unique<NetworkUtils>();
    baseNetworkUtils->requestWithUrl(url, NetworkUtils::action(this, finishAction),
                                     NetworkUtils::action(this, failAtion), this);
}

void CityChooseViewController::refreshCityChooseAction()
{
    // The area list URL is built with the sign salt from the config.
    const QString url
        = LaunchRequests::areaListUrl(ServerAddress::configServerBase(), Config::shared().value(Config::kSignSalt));
    loadDataWithUrlStr(QUrl(url), &CityChooseViewController::didFinishAllArea,
                       &CityChooseViewController::didFailAllArea);
}

void CityChooseViewController::didFinishAllArea(const NetworkRequest& request)
{
    // checkedReply gives nothing for a failed or invalid reply; in that case nothing is stored.
    const std::optional<QJsonObject> reply = checkedReply(request);
    if (!reply)
        return;
    const AreaList list = AreaList::initWithDictionary(ReplyCheck::payloadOf(*reply));
    const CityDBManager table(QString::fromLatin1(CityDBManager::kTableName));
    // If saving fails, the sections are not rebuilt and the delegate is not told.
    if (!table.saveCitiesOfAreaList(list))
        return;
    if (kavriAppDelegate* app = kavriAppDelegate::sharedDelegate())
        app->cityListStored();
    setUpData();
}

void CityChooseViewController::didFailAllArea(const NetworkRequest& request)
{
    Q_UNUSED(request);
    // The first-run chooser is never on screen: the splash in front of it tells nothing either.
    if (!_isFirstRun)
        Toast::showText(QStringLiteral("获取失败"));
}

bool CityChooseViewController::isRequestPending() const
{
    // True while the current request is still out.
    return baseNetworkUtils && baseNetworkUtils->isRequestOut();
}

void CityChooseViewController::getSingleCityWithCityCode(const QString& cityCode)
{
    // The rider's stored values go into the request for the city.
    const LaunchRequests::RiderValues rider = LaunchRequests::RiderValues::stored();
    const QString url = LaunchRequests::singleAreaUrl(ServerAddress::configServerBase(), rider, cityCode,
                                                      Config::shared().value(Config::kSignSalt));
    loadDataWithUrlStr(QUrl(url), &CityChooseViewController::didFinishSingleArea,
                       &CityChooseViewController::didFailSingleArea);
    // The reply writes the city's sources and place categories into the city's own file. A city
    // chosen for the first time has none: making it waits for the disk several times, longer
    // than a frame when the disk is busy, so it is made on a worker while the request is out
    // (after what an earlier reply still stores there).
    _cityFileMade = Dispatch::PendingJob([previous = _cityFileMade, cityCode] {
        // Waiting on the previous job keeps the file creation and the stores for each city in the
        // order they were queued.
        previous.wait();
        DataSourceDBManager::initWithCityCode(cityCode);
        // Constructing the category manager is all that is needed here; it is discarded at once.
        const PoiCategoryDBManager categories(cityCode);
    });
}

void CityChooseViewController::didFailSingleArea(const NetworkRequest& request)
{
    netWorkRequestFail(request);
}

void CityChooseViewController::didFinishSingleArea(const NetworkRequest& request)
{
    const std::optional<QJsonObject> reply = checkedReply(request);
    if (!reply)
        return;
    // A reply that SingleArea cannot read is dropped.
    const std::optional<SingleArea> area = SingleArea::initWithDictionary(*reply);
    if (!area)
        return;
    // Only what the reply gives with the right type is stored. A reply without a city code is
    // no city to choose: nothing of it is stored, as if the request had failed.
    const QJsonObject result = Json::object(*reply, QLatin1StringView("result"));
    const QJsonObject detail = Json::object(result, QLatin1StringView("area_detail"));
    const std::optional<QString> code = ReplyValues::cityCode(detail);
    if (!code)
        return;
    // A reply without a find array leaves the archived one in place.
    if (result.value(QLatin1StringView("find")).isArray())
        HomeCell::archiveFind(area->find);
    // The hub points are the chosen city's: the old city's go, also when this one has none.
    SystemPoisSink::deliver(ReplyValues::hubPoints(result));
    kavriAppDelegate* app = kavriAppDelegate::sharedDelegate();

    const CurrenCityDBManager table;
    const std::optional<AreaDetail> stored = table.getRecordWithCityCode(*code);
    AreaDetail blank;
    blank.code = *code;
    // The stored record, or a blank record holding only the code, is refreshed with the reply's
    // fields.
    const AreaDetail city = ReplyValues::refreshedCity(stored.value_or(blank), detail);
    if (app) {
        app->setCurrenSelectedCityName(city.name);
        app->setCurrentCityCode(city.code);
    }
    // The empty checksum goes in before the download starts, so that only the import of this
    // download can store the real one.
    if (stored) {
        // With the same checksum the data is current, so there is no download; with a different
        // checksum or no stored record, the city's line data is downloaded.
        if (stored->static_data_md5 == city.static_data_md5) {
            table.updateCurrentCityWithCity(city, city.static_data_md5);
        } else {
            table.updateCurrentCityWithCity(city);
            if (app)
                app->loadCityBusLineDataWithCity(city);
        }
    } else {
        table.saveCity(city);
        if (app)
            app->loadCityBusLineDataWithCity(city);
    }
    // Marks this code as the current city.
    table.updateCurrentCityWithCode(city.code);
    // Without pictures in the reply the stored ones stay.
    if (app && result.value(QLatin1StringView("start_screen")).isObject())
        app->startScreenWithData(area->start_screen, true);

    // Each list in one transaction: one sync of the file per list, not one per row. A reply that
    // came before the city's file was made has them stored after it, on the worker, rather than
    // holding up the main thread.
    auto store = [code = city.code, sources = ReplyValues::dataSources(detail),
                  categories = ReplyValues::placeCategories(result)] {
        if (sources)
            DataSourceDBManager::initWithCityCode(code).replaceAllWith(*sources, code);
        if (categories)
            PoiCategoryDBManager(code).replaceAllWith(*categories);
    };
    // If the file is ready, the lists are stored now on the main thread; otherwise a job that
    // waits for the file is chained.
    if (_cityFileMade.isFinished()) {
        store();
    } else {
        _cityFileMade = Dispatch::PendingJob([previous = _cityFileMade, store] {
            previous.wait();
            store();
        });
    }

    // The first-run chooser is not dismissed here; selectedCityCallback is how its caller learns
    // of the choice.
    if (!_isFirstRun)
        dismissViewControllerAnimated(true);
    if (selectedCityCallback)
        selectedCityCallback();
}
