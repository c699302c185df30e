/*
 * Builds the tool popover's list of entries when the view loads. One factory leaves out the
 * favourite entry; the other adds it with a filled or empty icon. Each entry becomes a
 * `ToolPopCell`, and the last row is marked so it draws no rule. A tap passes only the entry's
 * `toolActionType` to `callBackDelegate`, with an id of 0.
 */
#include "Classes/Bus/ToolPopViewController.h"

#include "Classes/Bus/ToolPopCell.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"

// `style` is ignored. This factory sets `_noColl`, so `viewDidLoad` leaves out the favourite
// entry, and the size is fixed at 100 x 108.
ToolPopViewController* ToolPopViewController::initWithStyle(int style)
{
    Q_UNUSED(style);
    auto* controller = new ToolPopViewController();
    controller->_noColl = true;
    controller->_contentSize = QSizeF(100, 108);
    return controller;
}

ToolPopViewController* ToolPopViewController::initWithStyle(int style, bool collected)
{
    Q_UNUSED(style);
    auto* controller = new ToolPopViewController();
    controller->_noColl = false;
    controller->_isCollected = collected;
    // 180 is five rows of `kRowHeight` (36), one for each entry when the favourite is included.
    controller->_contentSize = QSizeF(100, 180);
    return controller;
}

void ToolPopViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Builds one entry. The name is decoded as UTF-8 because the labels are Chinese; the image
    // name is decoded as Latin-1.
    auto item = [](const char* name, const char* image, unsigned type) {
        ToolItem tool;
        tool.itemName = QString::fromUtf8(name);
        tool.itemImg = QString::fromLatin1(image);
        tool.toolActionType = type;
        return tool;
    };
    // Cleared first so that loading the view again rebuilds the list instead of adding a second
    // copy.
    _toolItems.clear();
    if (!_noColl)
        _toolItems.append(item("收藏", _isCollected ? "pop_collected_icon.png" : "pop_collection_icon.png",
                               ToolItem::Collect));
    _toolItems.append(item("分享", "pop_share_icon.png", ToolItem::Share));
    _toolItems.append(item("设置", "pop_set_icon", ToolItem::Setting));
    _toolItems.append(item("纠错", "pop_error_icon.png", ToolItem::Error));
    _toolItems.append(item("复制", "pop_copy_icon.png", ToolItem::Copy));

    view()->setBackgroundColor(Color::clearColor());
    // The table takes exactly the size the factory chose, which is also what
    // `contentSizeForViewInPopover` reports.
    _tableView = new TableView(QRectF(QPointF(0, 0), _contentSize));
    _tableView->setBackgroundColor(Color::clearColor());
    // The rows rule themselves off, so that the last has no line under it.
    _tableView->setSeparatorStyle(TableViewSeparatorStyle::None);
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    view()->addSubview(_tableView);
}

int ToolPopViewController::numberOfRowsInSection(TableView*, int)
{
    return int(_toolItems.size());
}

TableViewCell* ToolPopViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    // A cell of another type under this identifier casts to null, and a new `ToolPopCell` is made
    // instead.
    auto* cell = dynamic_cast<ToolPopCell*>(tableView->dequeueReusableCellWithIdentifier(QStringLiteral("ToolPopCell")));
    if (!cell)
        cell = new ToolPopCell();
    if (indexPath.row >= 0 && indexPath.row < _toolItems.size()) {
        const ToolItem& item = _toolItems[indexPath.row];
        cell->imgView->setImage(Image::named(item.itemImg));
        cell->label->setText(item.itemName);
    }
    // With five entries only row 4 gets `true`, so every other row draws its rule.
    cell->setLastRow(indexPath.row == _toolItems.size() - 1);
    return cell;
}

void ToolPopViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= _toolItems.size())
        return;
    const unsigned type = _toolItems[indexPath.row].toolActionType;
    // The delegate is held through `DelegatePointer`, so it can be gone by the time of the tap; in
    // that case the tap does nothing beyond deselecting the row.
    if (CallBackDelegate* target = callBackDelegate.get())
        target->callBackWithIDType(0, type);
}
