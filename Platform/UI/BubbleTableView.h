#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "Platform/UI/Delegate.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/View.h"

class BubbleTableView;
class TableView;

// One message of a chat: its text, when it was written and whose it is.
struct NSBubbleData {
    enum class Type { Mine = 0, SomeoneElse = 1 };
    QString text;
    QDateTime date;
    Type type = Type::Mine;
};

// Where a bubble table takes its messages from (asked on every reload).
class BubbleTableViewDataSource {
public:
    virtual ~BubbleTableViewDataSource() = default;
    virtual int rowsForBubbleTable(BubbleTableView* table) = 0;
    virtual NSBubbleData bubbleTableViewDataForRow(BubbleTableView* table, int row) = 0;
};

// Told whenever the bubbles scroll (by the rider or by code).
class BubbleTableViewDelegate {
public:
    virtual ~BubbleTableViewDelegate() = default;
    virtual void bubbleTableViewDidScroll(BubbleTableView*) {}
};

// A chat: messages as bubbles, ordered by date (equal dates keep the source's order), the
// rider's own on the right in blue, the other side's on the left in white, each with its time
// above it. Reloading scrolls to the newest message.
class BubbleTableView : public View, private TableViewDataSource, private TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kBubbleMaxWidth = 220;

    explicit BubbleTableView(const QRectF& frame = QRectF());

    void setBubbleDataSource(BubbleTableViewDataSource* dataSource) { _dataSource = dataSource; }
    void setBubbleDelegate(BubbleTableViewDelegate* delegate) { _delegate = delegate; }
    void reloadData();

    // The bubbles shown, in their order on screen.
    const QList<NSBubbleData>& bubbles() const { return _bubbles; }
    TableView* tableView() const { return _table; }

    void layoutSubviews() override;

private:
    int numberOfRowsInSection(TableView*, int) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView*) override;

    DelegateRef<BubbleTableViewDataSource> _dataSource;
    DelegateRef<BubbleTableViewDelegate> _delegate;
    TableView* _table = nullptr;
    QList<NSBubbleData> _bubbles;
};
