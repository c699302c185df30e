#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "Classes/App/BaseViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/Model/InputDisplayItem.h"
#include "Platform/UI/SearchBarDelegate.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class CustomSearchBar;
class NavigationController;
class TableView;

// The common search screen: a search bar where the navigation bar stands and one list below it,
// showing the matches for the typed text or, with no text, the rider's history and the nearby
// items (SearchListRules). Heirs fill the source lists and act on the chosen item. The lists
// belong to each screen.
class BusBaseInputViewController : public BaseViewController,
                                   public SearchBarDelegate,
                                   protected TableViewDataSource,
                                   protected TableViewDelegate {
    Q_OBJECT
public:
    BusBaseInputViewController();
    ~BusBaseInputViewController() override;
    bool prefersNavigationBarHidden() const override { return true; }

    CustomSearchBar* searchBar() const { return _uiSearchBar; }
    TableView* tableView() const { return _tableView; }
    const InputDisplayItem& selectedItem() const { return _selectedItem; }
    QPointer<QObject> delegate;  // a CallBackDelegate; receives the typed text by default

    // ---- hooks for the heirs
    virtual void setUpData() {}
    virtual void searchDataFromDBWithText(const QString& text) { Q_UNUSED(text); }
    void historyItemCount();
    void autoCompleteCount();
    void locItemCount();
    void setSelectedItem(const IndexPath& indexPath);
    void searchCancelBtnDo();
    void goBack();
    // Puts `screen` in this screen's place on the navigation stack (going back from it skips
    // the search); without a stack the screen is dropped.
    void replaceSelfWith(ViewController* screen);

    // ---- search bar
    void searchBarTextDidBeginEditing(SearchBar* searchBar) override;
    void searchBarTextDidChange(SearchBar* searchBar, const QString& text) override;
    void searchBarSearchButtonClicked(SearchBar* searchBar) override;
    void searchBarCancelButtonClicked(SearchBar* searchBar) override;
    void singleTapAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView* scrollView) override;

    // The item a row of the list shows; none for a row that does not exist.
    const InputDisplayItem* itemAt(const IndexPath& indexPath) const;
    static QString trimmed(const QString& text);

    CustomSearchBar* _uiSearchBar = nullptr;
    TableView* _tableView = nullptr;
    std::unique_ptr<FMDBCityStaticBusData> _db;
    QString _currentCityCode;
    QList<InputDisplayItem> _autoCompleteItems, _historyItems, _locationItems;
    InputDisplayItem _selectedItem;
    QPointer<NavigationController> _nav;
    bool _keyboardShownOnce = false;

    // What the list shows: the matches (type 2), the history (type 0) and nearby (type 1).
    QList<InputDisplayItem> _autoCompleteDisplay, _historyDisplay, _locationDisplay;
};
