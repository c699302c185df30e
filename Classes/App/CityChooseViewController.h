#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Classes/App/CityChooserRules.h"
#include "Classes/App/HotCityTableCellTableViewCell.h"
#include "Classes/Data/Model/City.h"
#include "Classes/Data/NetworkUtils.h"
#include "Platform/Core/DelegatePointer.h"
#include "Platform/Core/Dispatch.h"
#include "Platform/UI/SearchBarDelegate.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class CustomSearchBar;
class TableView;
struct KeyboardInfo;

// Choosing the city the app serves: fetches the chosen city's record ("SingleArea.ashx") and
// makes it the current city, with its static bus data, start-screen pictures, data sources and
// place categories; the refresh fetches the whole city list ("AreaList.ashx").
//
// The list: the located city, the hot cities as buttons, then the cities by the first letter of
// their code, with an index bar ("＃", "＊", A...Z) and a search by name or code at the top.
// A city under construction only gets an alert; any other is fetched and made current.
//
// The splash of a first launch makes it hidden (initWithIsFirstRun) to load the edition's city
// and never shows it; the More menu shows it in a portrait navigation controller.
class CityChooseViewController : public BaseTitleClickableViewController,
                                 public CallBackDelegate,
                                 public HotCityButtonDelegate,
                                 private TableViewDataSource,
                                 private TableViewDelegate,
                                 private SearchBarDelegate {
    Q_OBJECT
public:
    static constexpr double kSearchBarHeight = 40;
    static constexpr double kRowHeight = 64;
    static constexpr double kHeaderHeight = 20;

    static CityChooseViewController* initWithIsFirstRun(bool isFirstRun);

    void getSingleCityWithCityCode(const QString& cityCode);
    void refreshCityChooseAction();
    // The chooser's one GET: a new one cancels the one pending.
    void loadDataWithUrlStr(const QUrl& url, void (CityChooseViewController::*finishAction)(const NetworkRequest&),
                            void (CityChooseViewController::*failAtion)(const NetworkRequest&));

    void didFinishAllArea(const NetworkRequest& request);
    void didFailAllArea(const NetworkRequest& request);
    void didFinishSingleArea(const NetworkRequest& request);
    void didFailSingleArea(const NetworkRequest& request);

    void vctrlBack() override;

    void callBackWithGeoCityName(const QString& cityName) override;
    void callBackLocation() override {}

    bool isFirstRun() const { return _isFirstRun; }
    // A city-list or city request is under way (a new one would cancel it).
    bool isRequestPending() const;
    // Every row of the city list, in the chooser's order.
    QList<City> cities() const { return _cities; }
    QString currentLocCityCode() const { return _currentLocCityCode; }
    const CityChooserRules::Sections& sections() const { return _sections; }
    QList<City> searchResults() const { return arrayOfSearchResult; }
    bool isOnSearch() const { return _isOnSearch; }
    CustomSearchBar* searchBar() const { return _searchBar; }
    View* backView() const { return _backView; }
    TableView* tableView() const { return _tableView; }

    void onBtnClickWithIndex(int index) override;
    // Presents the help guide once (the user default "hadShowHelpViewInHomeVC").
    void showHelpView();

    // Called once a chosen city's record is stored.
    std::function<void()> selectedCityCallback;
    // Set by the screen that shows the chooser; the chooser never calls it.
    DelegatePointer<CallBackDelegate> callBackDelegate;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    explicit CityChooseViewController(bool isFirstRun);

    void setUpData();
    void updataLocationCity();
    void chooseCity(const City& city);
    void endSearch();
    void backViewTapped();
    void keyboardWillShow(const KeyboardInfo& info);
    void keyboardWillHide(const KeyboardInfo& info);
    void moveSearchBarBy(double dy);

    // Table.
    int numberOfSectionsInTableView(TableView*) override;
    int numberOfRowsInSection(TableView*, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QStringList sectionIndexTitlesForTableView(TableView*) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView*, int) override { return kHeaderHeight; }
    View* viewForHeaderInSection(TableView*, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ScrollView*) override;

    // Search bar.
    void searchBarTextDidBeginEditing(SearchBar*) override;
    void searchBarTextDidChange(SearchBar*, const QString& text) override;
    void searchBarCancelButtonClicked(SearchBar*) override;

    bool _isFirstRun = false;
    QList<City> _cities;
    CityChooserRules::Sections _sections;
    QList<City> arrayOfSearchResult;
    bool _isOnSearch = false;
    bool _searchBarMoved = false;
    QString _currentLocCityCode;
    CustomSearchBar* _searchBar = nullptr;
    View* _backView = nullptr;
    TableView* _tableView = nullptr;
    Dispatch::PendingJob _cityFileMade;  // the asked city's own database file, made on a worker
};
