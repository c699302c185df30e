#pragma once

#include <QList>
#include <QPointer>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Classes/Data/Model/_OffStationTestModel.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/TableViewDelegate.h"


// The usage agreement: the text resource "law". Its table part lists the off-station test log
// once setUpData is sent (nothing in the app sends it).
class UsageAgreementViewController : public BaseTitleClickableViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
    Q_OBJECT
public:
    UsageAgreementViewController() = default;

    // Reads the test log into a table over the page.
    void setUpData();

    TextView* textView() const { return _textView; }
    TableView* tableView() const { return _tableView; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    // The text of the resource "law" (UTF-8), empty when it is missing.
    static QString lawText();

protected:
    void viewDidLoad() override;

private:
    void setUpViews();

    QPointer<TextView> _textView;
    QPointer<TableView> _tableView;
    QList<_OffStationTestModel> datas;
};
