/*
 * Shows the choice rows of one setting with a tick on the stored row, and stores a newly tapped
 * row at once. initWithSettingIndex takes the rows and the ticked row from BusSettings, and
 * viewDidLoad builds the grouped table with this object as its data source and delegate.
 * cellForRowAtIndexPath ticks the row equal to _currentIndex. didSelectRowAtIndexPath moves the
 * tick between the two visible cells and calls confirm, which writes the row number under the
 * setting's key in UserDefaults.
 */
#include "Classes/Bus/Bus2StationSettingDetailViewController.h"

#include "Classes/App/BusSettings.h"
#include "Platform/Core/UserDefaults.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"

namespace {

const Color& tickColor()
{
    static const Color color = Color::fromHex(QStringLiteral("#007aff"));
    return color;
}

// The checkmark and the text colour always change together, so a reused cell drawn unticked loses
// both.
void showTicked(TableViewCell* cell, bool ticked)
{
    cell->setAccessoryType(ticked ? TableViewCellAccessoryType::Checkmark : TableViewCellAccessoryType::None);
    cell->textLabel()->setTextColor(ticked ? tickColor() : Color::blackColor());
}

}  // namespace

Bus2StationSettingDetailViewController* Bus2StationSettingDetailViewController::initWithSettingIndex(int index)
{
    auto* screen = new Bus2StationSettingDetailViewController();
    screen->_index = index;
    // A stored value outside the list ticks the row it reads as (none for a distance of 0 m).
    screen->_currentIndex = BusSettings::currentChoiceRow(index);
    screen->_data = BusSettings::choiceRows(index);
    return screen;
}

void Bus2StationSettingDetailViewController::viewDidLoad()
{
    BaseTitleClickableViewController::viewDidLoad();
    setTitleViewWithTitleTextWithoutIcon(BusSettings::settingTitle(_index));
    _tableView = new TableView(QRectF(QPointF(0, 0), view()->bounds().size()), TableViewStyle::Grouped);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    view()->addSubview(_tableView);
}

TableViewCell* Bus2StationSettingDetailViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                             const IndexPath& indexPath)
{
    static const QString identifier = QStringLiteral("Cell");
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new TableViewCell(TableViewCellStyle::Default, identifier);
    // value() gives an empty text for a row outside _data instead of failing.
    cell->textLabel()->setText(_data.value(indexPath.row));
    showTicked(cell, indexPath.row == _currentIndex);
    return cell;
}

void Bus2StationSettingDetailViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A tap on the row already ticked, or on a row outside the list, stores nothing and leaves the
    // tick where it is.
    if (indexPath.row == _currentIndex || indexPath.row < 0 || indexPath.row >= _data.size())
        return;
    if (TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath))
        showTicked(cell, true);
    // With no row ticked (_currentIndex below 0) there is no old cell to clear. When the table
    // gives no cell for the old row, cellForRowAtIndexPath draws it unticked from _currentIndex
    // once it is shown.
    if (TableViewCell* old = _currentIndex < 0
            ? nullptr
            : tableView->cellForRowAtIndexPath(IndexPath::indexPathForRow(_currentIndex, indexPath.section)))
        showTicked(old, false);
    _currentIndex = indexPath.row;
    confirm();
}

void Bus2StationSettingDetailViewController::confirm()
{
    const QString key = BusSettings::keyOfSettingIndex(_index);
    // Nothing is written for a setting index that has no key, or while no row is ticked.
    if (!key.isEmpty() && _currentIndex >= 0)
        UserDefaults::standard().setInteger(key, _currentIndex);
}

void Bus2StationSettingDetailViewController::setUpConfirmButton()
{
    setUpBarButtonWithType(BarButtonKindFinish, &Bus2StationSettingDetailViewController::confirm);
}
