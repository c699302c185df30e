/*
 * Declares the pushed More menu, its data and its table; the titles and icon names are filled once
 * in viewDidLoad and read by the table callbacks.
 */
#pragma once

#include <QPointer>
#include <QStringList>

#include "Classes/Services/MoreMenuBase.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

// The pushed More menu: notices, feedback threads, share, about and the usage agreement, with
// the titles of the resource "MoreTitles".
class MoreView2Controller : public MoreMenuBase, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    // Sets the row height, the table's height (rows × 48) and the vertical centring of each row's
    // label and icon.
    static constexpr double kRowHeight = 48;

    MoreView2Controller() = default;

    QStringList arrayMoreTitles() const { return _arrayMoreTitles; }
    TableView* tableView() const { return _tableView; }

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void push(ViewController* screen);

    QStringList _arrayMoreTitles;
    QStringList _imgNames;
    // Becomes null when the table is destroyed.
    QPointer<TableView> _tableView;
};
