#pragma once

#include <QPointer>
#include <QStringList>
#include <memory>

#include "Classes/Bus/BaseToolViewController.h"
#include "Classes/Bus/StationResolver.h"
#include "Classes/Data/Model/PoiListItem.h"
#include "Classes/Data/Model/SinglePoi.h"
#include "Classes/Data/Model/StationDetail.h"
#include "Classes/Data/Model/StationFuzzy.h"
#include "Classes/Widget/CustomiziedAlertForIOS7.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class TableView;

// One bus station: its name as the title and the lines that stop there, each with its first
// direction's ends and times; a row opens the line at this station. The station is found by
// id, by a keyword (one station, or a choice of several) or near a place. The tool popover keeps
// the station as a favourite and shares the lines that stop there.
class StationDetailViewController : public BaseToolViewController,
                                    public CustomizedAlertViewDelegate,
                                    protected TableViewDataSource,
                                    protected TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 70;

    static StationDetailViewController* initWithStationId(int stationId);
    static StationDetailViewController* initWithKeyword(const QString& keyword);
    static StationDetailViewController* initWithPoiItem(const PoiListItem& item);
    ~StationDetailViewController() override;

    int stationId() const { return _stationId; }
    const QString& keyword() const { return _keyword; }
    const StationDetail& station() const { return _station; }
    const QStringList& poiInfo() const { return _poiInfoArray; }
    TableView* tableView() const { return _tableView; }
    CustomiziedAlertForIOS7* choiceAlert() const { return _alert; }
    bool collected() const { return _isCollected; }

    // The favourite: read for the keyword (the station name), and stored once.
    void isCollected() override;
    void collectBtnAction() override;
    QString allLineNames() const;

    void getDataFromNetWorkWithStationID(int stationId);
    void getDataFromNetWorkWithStationName(const QString& keyword);
    void getPoiDataFromNetWorkWithCategory(const QString& category, int id);

    void CustomizedAlertViewDidSelect(long index) override;

protected:
    void viewDidLoad() override;
    void selfNavigationBackItem() override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    StationDetailViewController();
    bool isPlaceMode() const { return _keyword.isEmpty() && _stationId == 0 && _poiListItem.has_value(); }
    void layOut(bool placeMode);
    void finishGetData(const StationRules::StationAnswer& answer);
    void finishGetPoiData(const NetworkRequest& request);
    void transferFailed();
    void chooseStations(const StationFuzzy& fuzzy);

    QString _keyword;
    int _stationId = 0;
    std::optional<PoiListItem> _poiListItem;
    bool _placeMode = false;
    StationDetail _station;
    StationFuzzy _stationFuzzy;
    QStringList _poiInfoArray;
    StationResolver _resolver;
    std::unique_ptr<NetworkUtils> _poiRequest;
    TableView* _tableView = nullptr;
    TableView* _poiTableView = nullptr;
    QPointer<CustomiziedAlertForIOS7> _alert;
};
