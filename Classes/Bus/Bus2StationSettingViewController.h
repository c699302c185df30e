#pragma once

#include <QRectF>
#include <QStringList>

#include "Classes/App/BaseTitleClickableViewController.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class TableView;
class TableViewCell;

// An overview of the four real-time settings with their values; a row opens its choice list.
class Bus2StationSettingViewController : public BaseTitleClickableViewController,
                                         private TableViewDataSource,
                                         private TableViewDelegate {
    Q_OBJECT
public:
    Bus2StationSettingViewController() = default;

    // Where a settings row's value sits: right-aligned before the arrow, 15 points a character
    // (8, at least 65, when the phone's language is English).
    static QRectF valueLabelFrame(const QString& value, const QString& language);
    // The value label of a settings row: made once per cell (tag 301), then given the text.
    static void showValue(TableViewCell* cell, const QString& value, const Color& background);

    void setUpData();
    const QList<QStringList>& data() const { return _data; }
    TableView* tableView() const { return _tableView; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    int numberOfRowsInSection(TableView*, int) override { return 4; }
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    TableView* _tableView = nullptr;
    QList<QStringList> _data;
};
