#pragma once

#include "Classes/Bus/BaseCollectionViewController.h"
#include "Classes/Data/Model/Sta2StaCollection.h"
#include "Classes/Data/Model/StationCollection.h"

class NavigationController;

// The favourite stations: a tap opens the station's detail by its id.
class PoiCollViewController : public BaseCollectionViewController<StationCollection> {
    Q_OBJECT
public:
    // `nc` is the stack the details open on; without one, this page's own.
    static PoiCollViewController* initNavigationVC(NavigationController* nc);

protected:
    void viewDidLoad() override;
    void setUpData() override;
    bool removeRecordAt(int row) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    QPointer<NavigationController> _nc;
};

// The favourite journeys: start, end and the transfer station (or "直达"); a tap opens the
// journey plan for that start, end and solution.
class Poi2PoiCollViewController : public BaseCollectionViewController<Sta2StaCollection> {
    Q_OBJECT
public:
    static constexpr double kJourneyRowHeight = 64;
    static Poi2PoiCollViewController* initNavigationVC(NavigationController* nc);
    // What a row shows for its transfer: the text and the link picture.
    static std::pair<QString, QString> transferOf(const Sta2StaCollection& journey);

protected:
    void viewDidLoad() override;
    void setUpData() override;
    bool removeRecordAt(int row) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kJourneyRowHeight; }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    QPointer<NavigationController> _nc;
};
