#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Bus/GetBaiduPoi.h"
#include "Classes/Data/DB/FMDBCityStaticBusData.h"
#include "Classes/Data/Model/TransferPoi.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextFieldDelegate.h"

class OperateView;
class TableView;

// Where the rider chooses one end of a journey: "我的位置", a point on the map, or from the list
// below a keyword field in the navigation bar. With no keyword the list is the end-point history
// of the current city; with one, the matching stations of the static data and then the places the
// map's search finds. A chosen point goes to `onSelectedPoi`; one chosen from the list is also
// written into the end-point history. The caller takes this screen off the stack.
class TransferSearchInputViewController : public BaseTitleClickableViewController,
                                          private TableViewDataSource,
                                          private TableViewDelegate,
                                          private TextFieldDelegate {
    Q_OBJECT
public:
    using SelectedPoi = std::function<void(const std::optional<TransferPoi>& poi)>;

    TransferSearchInputViewController();
    ~TransferSearchInputViewController() override;

    void setOnSelectedPoi(SelectedPoi callback) { _onSelectedPoi = std::move(callback); }
    const SelectedPoi& onSelectedPoi() const { return _onSelectedPoi; }

    // The list is built anew for the text: the history for an empty one, else the stations and,
    // when the place search answers for this very text, its places.
    void textDidChange(TextField* textField);
    void chooseMyPosition();
    void chooseOnMap();

    const QList<TransferPoi>& items() const { return autoCompletedItem; }
    bool showsHistory() const { return isDataSourceFromHistory; }
    TextField* textField() const { return _textField; }
    TableView* tableView() const { return _tableView; }
    OperateView* operateView() const { return _operateView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void initViews();
    void initAutoCompletedWithHistory();
    void addPlaces(quint64 question, const QList<PoiInfo>& places);
    void hideKeyboard();
    void removeTextField();

    int numberOfRowsInSection(TableView*, int) override { return int(autoCompletedItem.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(TableView*, const IndexPath&) override { return isDataSourceFromHistory; }
    void commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView*) override { hideKeyboard(); }
    bool textFieldShouldReturn(TextField*) override;

    QPointer<TextField> _textField;
    TableView* _tableView = nullptr;
    OperateView* _operateView = nullptr;
    std::unique_ptr<FMDBCityStaticBusData> _db;
    QList<TransferPoi> autoCompletedItem;
    bool isDataSourceFromHistory = true;
    SelectedPoi _onSelectedPoi;
    // Places by keyword. Every keystroke numbers its question; only the answer to the latest
    // one is listed, and none while the history shows.
    std::unique_ptr<GetBaiduPoi> _placeSearch;
    quint64 _placeQuestion = 0;
};
