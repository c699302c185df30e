/*
 * Builds an alert whose content view is a table of single-choice rows, with the dialog serving as
 * the table's own data source and delegate. The table's height comes from the number of texts, and
 * _currentIndex holds the chosen row, which both cell drawing and selection read. Selecting a row
 * moves the chosen look from the old cell to the new one in place, without a reload.
 */
#include "Classes/Widget/MultiChooseDialog.h"

#include <algorithm>

#include "Classes/Widget/ChoiceRowLook.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"

namespace {
const QString kCellId = QStringLiteral("Cell");
}  // namespace

MultiChooseDialog* MultiChooseDialog::initWithTitle(const QString& title, AlertViewDelegate* delegate,
                                                    const QString& cancelButtonTitle, const QString& otherButtonTitle,
                                                    const QStringList& Data)
{
    auto* dialog = new MultiChooseDialog();
    // The height starts at 0; setDataArray below gives the table its real height before setUp
    // builds the alert around it.
    dialog->_tableView = new TableView(QRectF(0, 0, kTableWidth, 0), TableViewStyle::Plain);
    dialog->_tableView->setBackgroundColor(Color::clearColor());
    dialog->_tableView->setDataSource(dialog);
    dialog->_tableView->setDelegate(dialog);
    dialog->setContentView(dialog->_tableView);
    dialog->setDataArray(Data);
    // The list takes the place the message would have: the alert grows by the list's height.
    dialog->setUp(title, QString(), delegate, cancelButtonTitle,
                  otherButtonTitle.isEmpty() ? QStringList() : QStringList{otherButtonTitle});
    return dialog;
}

double MultiChooseDialog::tableHeightForCount(qsizetype count)
{
    // Example: 3 choices give 120 points; 10 choices would give 400, which is capped at 240, so
    // six rows show and the rest scroll.
    return std::min(static_cast<double>(count) * kRowHeight, kMaximumTableHeight);
}

void MultiChooseDialog::setDataArray(const QStringList& data)
{
    _dataArray = data;
    _tableView->setHeight(tableHeightForCount(_dataArray.size()));
    _tableView->reloadData();
    // The table's height may have changed, so the alert lays itself out again.
    setNeedsLayout();
}

void MultiChooseDialog::setCurrentIndex(int index)
{
    // The index is not checked against the list: an index outside it leaves no row shown as
    // chosen.
    _currentIndex = index;
    _tableView->reloadData();
}

int MultiChooseDialog::numberOfRowsInSection(TableView*, int)
{
    return static_cast<int>(_dataArray.size());
}

TableViewCell* MultiChooseDialog::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    if (!cell)
        cell = new TableViewCell(TableViewCellStyle::Default, kCellId);
    cell->setBackgroundColor(Color::clearColor());
    cell->textLabel()->setFont(Font::systemFontOfSize(16));
    // value() gives an empty string instead of failing when the row lies past the list.
    cell->textLabel()->setText(_dataArray.value(indexPath.row));
    ChoiceRowLook::apply(cell, indexPath.row == _currentIndex);
    return cell;
}

void MultiChooseDialog::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Tapping the row that is already chosen changes nothing.
    if (indexPath.row == _currentIndex)
        return;
    // Only the two affected cells are restyled, so the table keeps its scroll position and no rows
    // are rebuilt.
    ChoiceRowLook::move(tableView->cellForRowAtIndexPath(IndexPath::indexPathForRow(_currentIndex, 0)),
                        tableView->cellForRowAtIndexPath(indexPath));
    _currentIndex = indexPath.row;
}
