/*
 * Shows a single-choice list panel over the key window, keeps the root view from taking touches
 * while it shows, and reports the chosen row to its delegate. The constructor builds the table,
 * whose data source and delegate are the panel itself, and the confirm button. showInView adds the
 * panel to the window, blocks the root view and pops the panel in. Taps and Up/Down both go
 * through didSelectRowAtIndexPath, which moves the mark and _currentIndex. The button's
 * hideAlertAction removes the panel, restores touches and reports the choice. The destructor also
 * releases the block, so a panel deleted without confirming still gives touches back.
 */
#include "Classes/Widget/CustomiziedAlertForIOS7.h"

#include <algorithm>

#include "Classes/Widget/ChoiceRowLook.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/KeyframeAnimation.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace {
// One identifier serves both dequeuing and creating cells, so created cells get reused.
const QString kCellId = QStringLiteral("indentify");
}  // namespace

// An empty list starts at -1; QStringList::value(-1) then gives an empty string for the button's
// accessibility value.
CustomiziedAlertForIOS7::CustomiziedAlertForIOS7(const QStringList& dataArray)
    : View(QRectF(0, 0, 200, 250)), _dataArray(dataArray), _currentIndex(dataArray.isEmpty() ? -1 : 0)
{
    setBackgroundColor(Color::fromHex(QString::fromLatin1(kPanelHex)));
    setUserInteractionEnabled(true);
    // The table fills the top 200 points inside a 3-point border; the button takes the last 50.
    _tableView = new TableView(QRectF(3, 3, 194, 197), TableViewStyle::Plain);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    addSubview(_tableView);

    _confirmButton = Button::buttonWithType(ButtonType::System);
    _confirmButton->setFrame(QRectF(0, 200, 200, 50));
    _confirmButton->setTitle(QStringLiteral("确定"));
    _confirmButton->setTitleColor(Color::whiteColor());
    _confirmButton->setBackgroundColor(Color::fromHex(QString::fromLatin1(kPanelHex)));
    _confirmButton->addTarget(this, &CustomiziedAlertForIOS7::hideAlertAction, ControlEventTouchUpInside);
    // "确定" says what it confirms: the arrows change the choice while the focus stays on it.
    _confirmButton->setAccessibilityValue(_dataArray.value(_currentIndex));
    addSubview(_confirmButton);
}

CustomiziedAlertForIOS7* CustomiziedAlertForIOS7::initWithDataSource(const QStringList& dataArray)
{
    return new CustomiziedAlertForIOS7(dataArray);
}

void CustomiziedAlertForIOS7::showInSlot(QPointer<CustomiziedAlertForIOS7>& slot, const QStringList& dataArray,
                                         CustomizedAlertViewDelegate* delegate, View* view)
{
    // Deleting a null pointer does nothing. Deleting a live panel runs its destructor, which gives
    // the screen its touches back.
    delete slot.data();
    slot = initWithDataSource(dataArray);
    slot->setDelegate(delegate);
    slot->showInView(view);
}

void CustomiziedAlertForIOS7::releaseSlot(QPointer<CustomiziedAlertForIOS7>& slot)
{
    if (!slot)
        return;
    slot->removeFromSuperview();
    // The choice is reported from inside the panel's own hideAlertAction, so the panel is deleted
    // later rather than freed while that call may still be running.
    slot->deleteLater();
    // Clearing the slot keeps a later showInSlot from deleting the same panel again.
    slot = nullptr;
}

CustomiziedAlertForIOS7::~CustomiziedAlertForIOS7()
{
    releaseTouchBlock();
}

void CustomiziedAlertForIOS7::showInView(View* view)
{
    Q_UNUSED(view);
    // Without a key window nothing is shown and no touches are blocked.
    Window* window = Window::keyWindow();
    if (!window)
        return;
    setCenter(window->bounds().center() - QPointF(0, 50));
    window->addSubview(this);
    window->bringSubviewToFront(this);
    // Only the root controller's view is blocked. It is held in a QPointer, so a root view deleted
    // meanwhile is never touched again.
    if (ViewController* root = window->rootViewController()) {
        _blockedRootView = root->view();
        _blockedRootView->setUserInteractionEnabled(false);
    }
    popIn();
    // It stands over the screen until answered, as an alert does: a reader reads it at once.
    Accessibility::postAlertShown(this);
}

void CustomiziedAlertForIOS7::popIn()
{
    KeyframeAnimation pop;
    pop.duration = 0.4;
    // The panel's scale grows from 0.01 past 1.1, dips to 0.9 and settles at 1.0 over 0.4 s, with
    // one curve for each step between the four values.
    pop.values = {0.01, 1.1, 0.9, 1.0};
    pop.keyTimes = {0.2, 0.5, 0.75, 1.0};
    pop.timingFunctions
        = {View::AnimationCurve::EaseInOut, View::AnimationCurve::EaseInOut, View::AnimationCurve::EaseInOut};
    addScaleAnimation(pop);
}

void CustomiziedAlertForIOS7::releaseTouchBlock()
{
    if (_blockedRootView)
        _blockedRootView->setUserInteractionEnabled(true);
    // Clearing the pointer makes a second call, such as the destructor's after hideAlertAction, do
    // nothing.
    _blockedRootView = nullptr;
}

void CustomiziedAlertForIOS7::hideAlertAction()
{
    // The panel is removed and touches are restored before the report, so the delegate finds a
    // usable screen and may release the slot at once.
    removeFromSuperview();
    releaseTouchBlock();
    if (CustomizedAlertViewDelegate* d = delegate())
        d->CustomizedAlertViewDidSelect(_currentIndex);
}

bool CustomiziedAlertForIOS7::keyPressed(int key, Qt::KeyboardModifiers)
{
    // Keys other than Up and Down return false, leaving them to other handlers.
    const int step = key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;
    if (step == 0 || _dataArray.isEmpty())
        return false;
    // The choice is clamped at both ends: with 3 rows and row 2 chosen, Down gives clamp(3, 0, 2)
    // = 2, and didSelect then returns early for the same row.
    const auto row = static_cast<int>(std::clamp<long>(_currentIndex + step, 0, _dataArray.size() - 1));
    const IndexPath path = IndexPath::indexPathForRow(row, 0);
    // Brings the row into view and lays the table out before the selection code asks the table for
    // its cells.
    _tableView->scrollToRowAtIndexPath(path, TableViewScrollPosition::None, false);
    _tableView->layoutIfNeeded();
    didSelectRowAtIndexPath(_tableView, path);
    return true;
}

int CustomiziedAlertForIOS7::numberOfRowsInSection(TableView*, int)
{
    return static_cast<int>(_dataArray.size());
}

TableViewCell* CustomiziedAlertForIOS7::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    if (!cell)
        cell = new TableViewCell(TableViewCellStyle::Default, kCellId);
    cell->textLabel()->setText(_dataArray.value(indexPath.row));
    // Every cell gets its look set, chosen or not, so a reused cell loses a stale mark.
    ChoiceRowLook::apply(cell, indexPath.row == _currentIndex);
    return cell;
}

void CustomiziedAlertForIOS7::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // The table's own highlight is cleared; the chosen look comes from ChoiceRowLook alone.
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Tapping the row already chosen changes nothing.
    if (indexPath.row == _currentIndex)
        return;
    // With nothing chosen (-1) there is no previous cell, and null is passed on.
    TableViewCell* previous = _currentIndex >= 0
        ? tableView->cellForRowAtIndexPath(IndexPath::indexPathForRow(static_cast<int>(_currentIndex), 0))
        : nullptr;
    ChoiceRowLook::move(previous, tableView->cellForRowAtIndexPath(indexPath));
    _currentIndex = indexPath.row;
    // The button's accessibility value follows the choice, so a reader on "确定" hears what it
    // confirms.
    _confirmButton->setAccessibilityValue(_dataArray.value(indexPath.row));
}
