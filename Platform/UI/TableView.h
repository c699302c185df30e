#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

#include "Platform/UI/Delegate.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/detail/TableLayout.h"

class TableIndexBar;

enum class TableViewStyle { Plain, Grouped };
enum class TableViewSeparatorStyle { None, SingleLine };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Automatic };

// A scrolling list of sections of rows. Only the rows in sight have cells; cells scrolled out
// are kept for reuse by identifier. Plain tables keep the header of the top section pinned and
// draw empty separators below the last row (unless a footer view is set); grouped tables sit on
// grey with a gap between sections. A left swipe on an editable row (or edit mode) shows the
// delete button; its tap goes to the data source's commitEditingStyle.
class TableView : public ScrollView {
    Q_OBJECT
public:
    explicit TableView(const QRectF& frame = QRectF(), TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return _style; }
    TableViewDataSource* dataSource() const { return _dataSource.get(); }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return _delegate.get(); }
    // Also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return _rowHeight; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return _sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return _sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    TableViewSeparatorStyle separatorStyle() const { return _separatorStyle; }
    void setSeparatorStyle(TableViewSeparatorStyle style);
    Color separatorColor() const { return _separatorColor; }
    void setSeparatorColor(const Color& color);
    // Left inset of the separators (15 by default).
    double separatorInset() const { return _separatorInset; }
    void setSeparatorInset(double left);
    bool allowsSelection() const { return _allowsSelection; }
    void setAllowsSelection(bool allows) { _allowsSelection = allows; }

    // Above the first section and below the last; owned by the table.
    View* tableHeaderView() const { return _tableHeaderView; }
    void setTableHeaderView(View* view);
    View* tableFooterView() const { return _tableFooterView; }
    void setTableFooterView(View* view);

    // Cells by reuse identifier. A registered identifier always dequeues a cell.
    template <class C>
    void registerClassForCellReuseIdentifier(const QString& identifier)
    {
        registerCellFactory(identifier, [identifier]() { return new C(TableViewCellStyle::Default, identifier); });
    }
    void registerCellFactory(const QString& identifier, const std::function<TableViewCell*()>& factory);
    // A cell kept for reuse, or nullptr (unregistered identifier and none kept).
    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);

    void reloadData();
    int numberOfSections() const { return _layout.sectionCount(); }
    int numberOfRowsInSection(int section) const;
    // The cell of a row in sight, else nullptr.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath) const;
    QList<TableViewCell*> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& point) const;
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath) const;
    QRectF rectForSection(int section) const;
    QRectF rectForHeaderInSection(int section) const;
    // A header view in sight (the delegate's, or the table's own for a title).
    View* headerViewForSection(int section) const;

    std::optional<IndexPath> indexPathForSelectedRow() const { return _selected; }
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated,
                              TableViewScrollPosition position = TableViewScrollPosition::None);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);

    bool isEditing() const { return _editing; }
    void setEditing(bool editing, bool animated = false);
    // After the data source changed: the table takes its new counts.
    void deleteRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteSections(const QList<int>& sections, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const QList<IndexPath>& paths, TableViewRowAnimation animation);
    void reloadSections(const QList<int>& sections, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();

    // The index bar (nullptr without index titles).
    View* sectionIndexBar() const;
    Color sectionIndexColor() const { return _indexColor; }
    void setSectionIndexColor(const Color& color);
    // The row whose delete button shows (after a swipe or the edit-mode control).
    std::optional<IndexPath> indexPathShowingDeleteButton() const;

    void layoutSubviews() override;
    View* hitTest(const QPointF& point) override;
    void touchesBegan(const Touch& touch) override;
    bool gestureRecognizerShouldBegin(GestureRecognizer* recognizer) override;

protected:
    void contentOffsetDidChange() override;
    void drawContent(QPainter& painter) override;

private:
    friend class TableViewCell;
    friend class TableIndexBar;
    // What the table shows around each section besides its rows.
    struct SectionExtras {
        QString headerTitle;
        QString footerTitle;
        QPointer<View> headerView;
        QPointer<View> footerView;
    };

    void rebuildModel();
    void layoutVisible();
    void recycle(TableViewCell* cell);
    void placeHeadersAndFooters();
    void updateIndexBar();
    View* makeHeaderView(int section, bool header);
    double resolvedRowHeight(const IndexPath& path);

    // Cell callbacks.
    void cellTouchBegan(TableViewCell* cell);
    void cellTapped(TableViewCell* cell);
    void cellTouchCancelled(TableViewCell* cell);
    void commitDeletion(TableViewCell* cell);
    void toggleDeleteConfirmation(TableViewCell* cell);
    void hideDeleteButton();
    void handleSwipe(GestureRecognizer* recognizer);
    void scrollToSectionIndex(int index);

    TableViewStyle _style;
    DelegateRef<TableViewDataSource> _dataSource;
    DelegateRef<TableViewDelegate> _delegate;
    double _rowHeight = 44;
    double _sectionHeaderHeight = 22;
    double _sectionFooterHeight = 22;
    TableViewSeparatorStyle _separatorStyle = TableViewSeparatorStyle::SingleLine;
    Color _separatorColor = Color::rgb(200, 199, 204);
    double _separatorInset = 15;
    bool _allowsSelection = true;
    bool _editing = false;
    bool _loaded = false;
    int _updateDepth = 0;
    QPointer<View> _tableHeaderView;
    QPointer<View> _tableFooterView;
    TableLayout _layout;
    QList<SectionExtras> _extras;
    QMap<IndexPath, QPointer<TableViewCell>> _visible;
    QHash<QString, QList<QPointer<TableViewCell>>> _reusePool;
    QHash<QString, std::function<TableViewCell*()>> _factories;
    std::optional<IndexPath> _selected;
    QPointer<TableViewCell> _swipedCell;
    class PanGestureRecognizer* _swipe = nullptr;
    TableIndexBar* _indexBar = nullptr;
    Color _indexColor = Color::rgb(0, 122, 255);
};
