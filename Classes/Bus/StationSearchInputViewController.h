#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Classes/Bus/BusBaseInputViewController.h"
#include "Classes/Bus/GetNearByStations.h"
#include "Classes/Bus/StationResolver.h"
#include "Classes/Data/Model/CustomPoi.h"

// The station search: before anything is typed the rider's recent stations and the stations
// near the rider, while typing the stored stations whose names match. `inputType` decides what
// a pick does:
//   0  names `customPoi` (a hub point) and hands it back, unless a stored place has the name;
//   3  shows the station's detail in this screen's place;
//   5  hands a station name with a stored position back (the station map), else shows its detail;
//   6, 7  hands the name back as a journey's start or end.
class StationSearchInputViewController : public BusBaseInputViewController {
    Q_OBJECT
public:
    // A station name, or in mode 0 the named place.
    using Callback = std::function<void(const QString& stationName, const CustomPoi* namedPoi)>;

    StationSearchInputViewController();
    ~StationSearchInputViewController() override;

    unsigned inputType = 0;
    std::optional<CustomPoi> customPoi;
    Callback callback;

    void setUpData() override;
    void searchDataFromDBWithText(const QString& text) override;
    void searchBarSearchButtonClicked(SearchBar* searchBar) override;
    // The search key: the station for the typed keyword, asked of the city server.
    void pushViewController(const QString& typed);
    void pushStationDetailControllerWithStationID(int stationId);
    void onGetStationWithName(const QString& name);
    static void saveStationHistoryWithName(const QString& name, const QString& sid);

protected:
    void viewDidLoad() override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style, const IndexPath& indexPath) override;

private:
    void onKeywordAnswer(const StationRules::StationAnswer& answer);
    void nameCustomPoi(const QString& name);

    double _lat = 1;
    double _lon = 1;
    QString _typedKeyword;
    std::unique_ptr<GetNearByStations> _nearby;
    std::unique_ptr<StationResolver> _resolver;
};
