#pragma once

#include "Classes/Bus/BusBaseInputViewController.h"

// The line search: the rider's line history, the lines of the city whose names hold the typed
// text, and the line screen for a chosen line or for the typed name, put in this screen's place
// on the navigation stack (so going back from it skips the search).
class LineSearchInputViewController : public BusBaseInputViewController {
    Q_OBJECT
public:
    LineSearchInputViewController() = default;

    void setUpData() override;
    void searchDataFromDBWithText(const QString& text) override;
    void searchBarSearchButtonClicked(SearchBar* searchBar) override;
    void pushViewController(const QString& text);
    void gotoEstationViewControllerWithItem(const InputDisplayItem& item);
    // Keeps the chosen line at the top of the history.
    static void saveLine(const InputDisplayItem& item);

protected:
    void viewDidLoad() override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style, const IndexPath& indexPath) override;

private:
    void replaceSelfWith(ViewController* screen);
};
