#pragma once

#include <QList>
#include <QPointer>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/App/CallBackDelegate.h"
#include "Classes/Data/Model/TLNotice.h"
#include "Platform/UI/LoadMoreView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class ImageView;
class LoadMoreView;
class RefreshControl;
class TableView;

// The city's notices, newest first, from the city's notice table. Pulling the list down asks
// the server for newer ones ("new"); the last row is a "更多消息" button that asks for the next
// page ("next"). An empty table on first display starts one "new" refresh by itself.
class NoticeViewController : public BaseTitleClickableViewController,
                             public CallBackDelegate,
                             private TableViewDataSource,
                             private TableViewDelegate {
    Q_OBJECT
public:
    NoticeViewController() = default;
    ~NoticeViewController() override;

    TableView* tableView() const { return _tableView; }
    const QList<TLNotice>& noticeArray() const { return _noticeArray; }
    ImageView* labelNoNoticeNotification() const { return _labelNoNoticeNotification; }
    LoadMoreView* footView() const { return _footView; }
    RefreshControl* refreshHeaderView() const { return _refreshHeaderView; }

    void reloadTableViewDataSourceWithType(const QString& type);
    void loadMoreNotice();
    void callBackWithKeyWord(const QString& keyWord) override;

protected:
    void viewDidLoad() override;

private:
    void setUpViews();
    void setUpData();
    void setNormalFootView();
    void setLoadingFootView();
    void refreshTriggered();
    void doneLoadingTableViewData();
    void didFinishGetNotice(const NetworkRequest& request);
    void didFailGetNotice(const NetworkRequest& request);

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return 64; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    TableView* _tableView = nullptr;
    QList<TLNotice> _noticeArray;
    RefreshControl* _refreshHeaderView = nullptr;
    ImageView* _labelNoNoticeNotification = nullptr;
    QPointer<LoadMoreView> _footView;
    std::unique_ptr<NetworkUtils> _noticeRequest;
    QString _pendingType;
    bool loadMoreNotice_ = false;
    bool hadLoadNoticeFirstTime = false;
    bool reloading = false;
};
