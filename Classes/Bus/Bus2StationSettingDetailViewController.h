#pragma once

#include <QStringList>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class TableView;

// The choice list of one real-time setting (0 refresh interval, 1 reminder sound, 2 stations
// ahead, 3 get-off distance). A tapped row is stored at once; there is no confirm button.
class Bus2StationSettingDetailViewController : public BaseTitleClickableViewController,
                                               private TableViewDataSource,
                                               private TableViewDelegate {
    Q_OBJECT
public:
    static Bus2StationSettingDetailViewController* initWithSettingIndex(int index);

    int currentIndex() const { return _currentIndex; }
    const QStringList& data() const { return _data; }
    TableView* tableView() const { return _tableView; }
    void confirm();
    // A "finish" bar button that stores the ticked row; the list stores each tap already, so
    // nothing puts it up.
    void setUpConfirmButton();

protected:
    void viewDidLoad() override;

private:
    Bus2StationSettingDetailViewController() = default;
    int numberOfRowsInSection(TableView*, int) override { return int(_data.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    int _index = 0;
    int _currentIndex = 0;
    QStringList _data;
    TableView* _tableView = nullptr;
};
