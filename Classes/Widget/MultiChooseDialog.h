#pragma once

#include <QStringList>

#include "Platform/UI/AlertView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

class TableView;

// A single choice inside an alert: the list of texts between the title and the buttons, 40
// points a row and at most six rows in sight (240 points; more scroll). The first row is chosen
// to begin with; the delegate reads currentIndex() when a button is tapped.
class MultiChooseDialog : public AlertView, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 40;
    static constexpr double kMaximumTableHeight = 240;
    static constexpr double kTableWidth = 260;

    static MultiChooseDialog* initWithTitle(const QString& title, AlertViewDelegate* delegate,
                                            const QString& cancelButtonTitle, const QString& otherButtonTitle,
                                            const QStringList& Data);

    int currentIndex() const { return _currentIndex; }
    void setCurrentIndex(int index);
    QStringList dataArray() const { return _dataArray; }
    void setDataArray(const QStringList& data);
    TableView* tableView() const { return _tableView; }

    // The list's height for a number of choices: 40 a row, at most 240.
    static double tableHeightForCount(qsizetype count);

private:
    MultiChooseDialog() = default;

    int numberOfRowsInSection(TableView*, int) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    QStringList _dataArray;
    TableView* _tableView = nullptr;
    int _currentIndex = 0;
};
