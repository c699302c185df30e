#pragma once

#include <QList>
#include <QPointer>
#include <functional>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Data/Model/CustomPoi.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

// The four kinds of the rider's own place (home, work, school, other); choosing one names it
// after a station through the station search input.
class AddCustomPoiViewController : public BaseTitleClickableViewController,
                                   public TableViewDataSource,
                                   public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 48;
    static constexpr int kTileTag = 4801;  // the kind's coloured square in its row

    AddCustomPoiViewController();

    const QList<CustomPoi>& dataSource() const { return _dataSource; }
    TableView* tableView() const { return _tableView; }

    // Hears of the new place once it is named.
    std::function<void(const CustomPoi&)> callback;

    int numberOfSectionsInTableView(TableView*) override { return static_cast<int>(_dataSource.size()); }
    int numberOfRowsInSection(TableView*, int) override { return 1; }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(TableView*, int) override { return 16; }
    View* viewForHeaderInSection(TableView* tableView, int section) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void initData();

    QPointer<TableView> _tableView;
    QList<CustomPoi> _dataSource;
};
