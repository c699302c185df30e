#pragma once

#include <QString>
#include <optional>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Bus/Sta2StaRules.h"
#include "Classes/Data/Model/Sta2Sta.h"
#include "Classes/Data/Model/TransferPoi.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class Label;
class TableView;

// "换乘": the journeys the city's server proposes between two end points, one card per
// solution, or one line saying there is none. The search goes out on every appearance and after
// every swap; a successful one is written into the journey history. A tap on a card opens that
// plan.
class Sta2StaSearchResultViewController : public BaseTitleClickableViewController,
                                          private TableViewDataSource,
                                          private TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kNoSolutionAlertTag = kPopAlertTagLong;
    // The list's one line when the server found no journey.
    static QString noSolutionText() { return QStringLiteral("没有找到换乘方案"); }

    static Sta2StaSearchResultViewController* initWithTransferPoiStart(const TransferPoi& start,
                                                                       const TransferPoi& end);
    // Two station names: the search goes out at once.
    static Sta2StaSearchResultViewController* initWithKeyword(const QString& keyword, const QString& keyword2);

    TransferPoi poiStart;
    TransferPoi poiEnd;

    // The station names to send, or a problem.
    Sta2StaRules::NamesToSend namesToSend() const;
    void beforeSearch();
    void exchangeSta();

    const std::optional<Sta2Sta>& sta2sta() const { return _sta2sta; }
    TableView* tableView() const { return _tableView; }
    Label* startLabel() const { return _startLabel; }
    Label* endLabel() const { return _endLabel; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void initViews();
    void setUpHeaderViewWithStartText(const QString& start, const QString& end);
    void getDataFromNetworkFrom(const QString& from, const QString& to);
    void netWorkFinish(const NetworkRequest& request);

    int numberOfSectionsInTableView(TableView*) override;
    int numberOfRowsInSection(TableView*, int) override { return 1; }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override;
    double heightForHeaderInSection(TableView*, int) override { return 10; }
    View* viewForHeaderInSection(TableView*, int) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    QString _keyword;
    QString _keyword2;
    std::optional<Sta2Sta> _sta2sta;
    TableView* _tableView = nullptr;
    Label* _startLabel = nullptr;
    Label* _endLabel = nullptr;
};
