#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class Switch;
class TableView;

// The settings screen of the line screens: the four real-time settings with their values; a
// row opens its choice list. The second section (data sync and the user-experience plan) is
// kept but never filled, so it shows no rows.
class SettingViewController : public BaseTitleClickableViewController,
                              private TableViewDataSource,
                              private TableViewDelegate {
    Q_OBJECT
public:
    SettingViewController() = default;

    bool isPover = false;

    void setUpData();
    void setUpOtherData();
    void switchAction(Switch* sender);
    void showPlan();
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

    const QList<QStringList>& data() const { return _data; }
    TableView* tableView() const { return _tableView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    int numberOfSectionsInTableView(TableView*) override { return 2; }
    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    TableView* _tableView = nullptr;
    QList<QStringList> _data;
    QStringList _otherData;
    QPointer<AlertView> _planDialog;
};
