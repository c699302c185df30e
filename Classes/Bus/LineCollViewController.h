#pragma once

#include "Classes/Bus/BaseCollectionViewController.h"
#include "Classes/Data/Model/LineCollection.h"

// The rider's favourite lines of the current city, newest first; a tap opens the line screen,
// a swipe deletes the favourite.
class LineCollViewController : public BaseCollectionViewController<LineCollection> {
    Q_OBJECT
public:
    LineCollViewController() = default;

    // "<name> 开往<terminus>"
    static QString rowText(const LineCollection& line);

protected:
    void viewDidLoad() override;
    void setUpData() override;
    bool removeRecordAt(int row) override;

private:
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
};
