/*
 * Builds the row view that a table shows: a content view holding lazily created labels and an
 * image view, plus an optional accessory, background views, a delete button, an editing control
 * and a bottom separator line. Touches and button taps go to the nearest enclosing TableView,
 * found by walking up the superviews when the event happens; a cell with no table only toggles its
 * own highlight. State changes such as editing, delete-button visibility, accessory and separator
 * only record values and request layout. layoutSubviews then places every subview from that state,
 * and the cell style picks how the labels are arranged.
 */
#include "Platform/UI/TableViewCell.h"

#include <QPainter>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/detail/AccessoryGlyph.h"
#include "Platform/UI/detail/HairlineView.h"
#include "Platform/UI/detail/ViewAnimator.h"

namespace {
// Width of the delete button; when it shows, the content slides left by this much to uncover it.
const double kDeleteWidth = 74;
// Width of the edit-mode control column, and how far content moves right while editing.
const double kEditingIndent = 38;
}  // namespace

// Subview order matters: the delete button lies beneath the content view, so it is only seen once
// the content shifts left. Clipping keeps shifted content inside the cell.
TableViewCell::TableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : View(QRectF(0, 0, 320, 44)), _style(style), _reuseIdentifier(reuseIdentifier)
{
    setBackgroundColor(Color::whiteColor());
    setClipsToBounds(true);
    _defaultSelectedBackground = new View(bounds());
    _defaultSelectedBackground->setBackgroundColor(Color::rgb(217, 217, 217));
    _defaultSelectedBackground->setHidden(true);
    addSubview(_defaultSelectedBackground);
    _deleteButton = new Button();
    _deleteButton->setBackgroundColor(Color::rgb(255, 59, 48));
    _deleteButton->setTitle(QStringLiteral("删除"));
    _deleteButton->titleLabel()->setFont(Font::systemFontOfSize(17));
    _deleteButton->setHidden(true);
    // The table is looked up at tap time, so a tap on a cell that has left its table does nothing.
    _deleteButton->addAction(ControlEventTouchUpInside, [this](Control*) {
        if (TableView* table = tableView())
            table->commitDeletion(this);
    });
    addSubview(_deleteButton);
    _contentView = new View(bounds());
    _contentView->setUserInteractionEnabled(true);
    addSubview(_contentView);
}

// Returns the nearest TableView ancestor, or nullptr for a detached cell.
TableView* TableViewCell::tableView() const
{
    for (View* v = superview(); v; v = v->superview())
        if (auto* table = qobject_cast<TableView*>(v))
            return table;
    return nullptr;
}

// Created on first use, so a cell that never asks for a title has no label; setNeedsLayout gives
// the new label a frame.
Label* TableViewCell::textLabel()
{
    if (!_textLabel) {
        _textLabel = new Label();
        _textLabel->setFont(Font::systemFontOfSize(_style == TableViewCellStyle::Value2 ? 12 : 17));
        _textLabel->setHighlightedTextColor(Color::blackColor());
        if (_style == TableViewCellStyle::Value2) {
            _textLabel->setTextColor(Color::rgb(0, 122, 255));
            _textLabel->setTextAlignment(TextAlignment::Right);
        }
        _contentView->addSubview(_textLabel);
        setNeedsLayout();
    }
    return _textLabel;
}

// Default-style cells have no detail label and get nullptr on every call. The default branch
// serves Value2.
Label* TableViewCell::detailTextLabel()
{
    if (_style == TableViewCellStyle::Default)
        return nullptr;
    if (!_detailTextLabel) {
        _detailTextLabel = new Label();
        switch (_style) {
        case TableViewCellStyle::Value1:
            _detailTextLabel->setFont(Font::systemFontOfSize(17));
            _detailTextLabel->setTextColor(Color::rgb(142, 142, 147));
            _detailTextLabel->setTextAlignment(TextAlignment::Right);
            break;
        case TableViewCellStyle::Subtitle:
            _detailTextLabel->setFont(Font::systemFontOfSize(12));
            _detailTextLabel->setTextColor(Color::rgb(128, 128, 128));
            break;
        default: _detailTextLabel->setFont(Font::systemFontOfSize(15)); break;
        }
        _contentView->addSubview(_detailTextLabel);
        setNeedsLayout();
    }
    return _detailTextLabel;
}

ImageView* TableViewCell::imageView()
{
    if (!_imageView) {
        _imageView = new ImageView();
        _imageView->setContentMode(ContentMode::Center);
        _contentView->addSubview(_imageView);
        setNeedsLayout();
    }
    return _imageView;
}

// A glyph is only rebuilt when there is no accessory view or the current one is a glyph; a custom
// view stays in place and only the type is recorded. None leaves no view.
void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    if (_accessoryType == type)
        return;
    _accessoryType = type;
    if (!_accessoryView || qobject_cast<AccessoryGlyph*>(_accessoryView.data())) {
        delete _accessoryView.data();
        _accessoryView = nullptr;
        using Kind = AccessoryGlyph::Kind;
        switch (type) {
        case TableViewCellAccessoryType::DisclosureIndicator:
            _accessoryView = new AccessoryGlyph(Kind::Disclosure);
            break;
        case TableViewCellAccessoryType::Checkmark: _accessoryView = new AccessoryGlyph(Kind::Checkmark); break;
        case TableViewCellAccessoryType::DetailDisclosureButton:
            _accessoryView = new AccessoryGlyph(Kind::Detail);
            break;
        case TableViewCellAccessoryType::None: break;
        }
        if (_accessoryView)
            addSubview(_accessoryView);
    }
    setNeedsLayout();
}

// Clearing the view restores the glyph of the stored type: std::exchange sets the type to None
// first, so setAccessoryType's equality check passes and it rebuilds the glyph for the old type.
void TableViewCell::setAccessoryView(View* view)
{
    if (_accessoryView == view)
        return;
    delete _accessoryView.data();
    _accessoryView = view;
    if (view)
        addSubview(view);
    else
        setAccessoryType(std::exchange(_accessoryType, TableViewCellAccessoryType::None));
    setNeedsLayout();
}

// Index 0 keeps the background beneath every other subview.
void TableViewCell::setBackgroundView(View* view)
{
    if (_backgroundView == view)
        return;
    delete _backgroundView.data();
    _backgroundView = view;
    if (view)
        insertSubviewAtIndex(view, 0);
    setNeedsLayout();
}

// Stacked just above the background view, or above the default selected background when there is
// none. The look is refreshed so the new view's visibility matches the current selection.
void TableViewCell::setSelectedBackgroundView(View* view)
{
    if (_selectedBackgroundView == view)
        return;
    delete _selectedBackgroundView.data();
    _selectedBackgroundView = view;
    if (view)
        insertSubviewAboveSubview(view, _backgroundView ? _backgroundView.data() : _defaultSelectedBackground);
    updateSelectionLook();
    setNeedsLayout();
}

// The animated flag is ignored here and in setHighlighted.
void TableViewCell::setSelected(bool selected, bool)
{
    _selected = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    _highlighted = highlighted;
    updateSelectionLook();
}

// The default background is hidden first and only re-shown when it is the one in use, so a custom
// selected background never shows with the default. Only the Blue style highlights the labels;
// other styles except None show just the background.
void TableViewCell::updateSelectionLook()
{
    const bool on = (_selected || _highlighted) && _selectionStyle != TableViewCellSelectionStyle::None;
    View* shown = _selectedBackgroundView ? _selectedBackgroundView.data() : _defaultSelectedBackground;
    _defaultSelectedBackground->setHidden(true);
    if (_selectedBackgroundView)
        _selectedBackgroundView->setHidden(!on);
    shown->setHidden(!on);
    if (_textLabel)
        _textLabel->setHighlighted(on && _selectionStyle == TableViewCellSelectionStyle::Blue);
    if (_detailTextLabel)
        _detailTextLabel->setHighlighted(on && _selectionStyle == TableViewCellSelectionStyle::Blue);
}

// The editing control is made once and kept; later calls only hide or show it. Leaving edit mode
// also hides the delete button, and layoutIfNeeded applies the new positions at once.
void TableViewCell::setEditing(bool editing, bool)
{
    if (_editing == editing)
        return;
    _editing = editing;
    if (editing && !_editingControl) {
        _editingControl = new Button(QRectF(0, 0, 38, 44));
        _editingControl->setAccessibilityLabel(QStringLiteral("删除"));
        auto* glyph = new AccessoryGlyph(AccessoryGlyph::Kind::DeleteControl);
        glyph->setFrame(QRectF(8, 11, 22, 22));
        _editingControl->addSubview(glyph);
        _editingControl->addAction(ControlEventTouchUpInside, [this](Control*) {
            if (TableView* table = tableView())
                table->toggleDeleteConfirmation(this);
        });
        addSubview(_editingControl);
    }
    if (!editing && _deleteShown)
        showDeleteButton(false, QString());
    if (_editingControl)
        _editingControl->setHidden(!editing);
    setNeedsLayout();
    layoutIfNeeded();
}

// An empty title keeps the button's previous title. Layout runs inside a 0.25 s animation, so the
// content slides.
void TableViewCell::showDeleteButton(bool shown, const QString& title)
{
    _deleteShown = shown;
    if (!title.isEmpty())
        _deleteButton->setTitle(title);
    _deleteButton->setHidden(!shown);
    View::animateWithDuration(0.25, [this]() { layoutSubviews(); });
}

// Only selection, highlight and the delete button are reset; label text, image and accessory stay
// as last set.
void TableViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
    if (_deleteShown)
        showDeleteButton(false, QString());
}

// The line is created once and reused; later calls recolour, hide or show it.
void TableViewCell::setSeparator(bool shown, double insetLeft, const Color& color)
{
    _separatorShown = shown;
    _separatorInset = insetLeft;
    _separatorColor = color;
    if (!_separatorLine) {
        _separatorLine = new HairlineView();
        addSubview(_separatorLine);
    }
    _separatorLine->setColor(color);
    _separatorLine->setHidden(!shown);
    setNeedsLayout();
}

// Worked example with w = 320, editing and delete shown: left = 38 - 74 = -36, and content width
// is 320 - 38 = 282 because the accessory is ignored while editing. The content ends at 246 = 320
// - 74, where the delete button starts, and the editing control moves off-screen to -74.
void TableViewCell::layoutSubviews()
{
    const double w = width(), h = height();
    double left = _editing ? kEditingIndent : 0;
    if (_deleteShown)
        left -= kDeleteWidth;
    double accessoryWidth = 0;
    if (_accessoryView) {
        const QSizeF s = _accessoryView->size();
        // Space kept for the accessory: its width plus 15, plus 10 for a glyph or 5 for a custom
        // view, so a 20-wide glyph reserves 45. std::min(0, left) makes the accessory slide left
        // with the content when the delete button shows.
        accessoryWidth = s.width() + 15 + (qobject_cast<AccessoryGlyph*>(_accessoryView.data()) ? 10 : 5);
        _accessoryView->setFrame(
            QRectF(w - 15 - s.width() + std::min(0.0, left), (h - s.height()) / 2, s.width(), s.height()));
        _accessoryView->setHidden(_editing);
        if (_editing)
            accessoryWidth = 0;
    }
    _contentView->setFrame(QRectF(left, 0, w - (_editing ? kEditingIndent : 0) - accessoryWidth, h));
    _deleteButton->setFrame(QRectF(w - kDeleteWidth, 0, kDeleteWidth, h));
    if (_editingControl)
        _editingControl->setFrame(QRectF(left - kEditingIndent, 0, kEditingIndent, h));
    if (_backgroundView)
        _backgroundView->setFrame(bounds());
    _defaultSelectedBackground->setFrame(bounds());
    if (_selectedBackgroundView)
        _selectedBackgroundView->setFrame(bounds());

    if (_separatorLine) {
        // A 1-point line across the bottom from the inset to the right edge. It is brought to the
        // front so background views do not cover it.
        _separatorLine->setFrame(QRectF(_separatorInset, h - 1, std::max(0.0, w - _separatorInset), 1));
        bringSubviewToFront(_separatorLine);
    }

    const double cw = _contentView->width();
    double x = 15;
    // The image takes space only when it has an image; text then starts 15 past its right edge.
    if (_imageView && !_imageView->image().isNull()) {
        const QSizeF s = _imageView->image().size();
        _imageView->setFrame(QRectF(15, (h - s.height()) / 2, s.width(), s.height()));
        x = _imageView->frame().right() + 15;
    }
    // Clamped so a narrow cell never gives labels a negative width.
    const double textWidth = std::max(0.0, cw - x - 15);
    switch (_style) {
    case TableViewCellStyle::Default:
        if (_textLabel)
            _textLabel->setFrame(QRectF(x, 0, textWidth, h));
        break;
    case TableViewCellStyle::Subtitle: {
        // The two lines are centred together. Empty detail text takes no height, so with h = 44
        // and a 20-high title, top = 12 and the title centres alone.
        const double th = _textLabel ? _textLabel->font().lineHeight() : 0;
        const double dh
            = _detailTextLabel && !_detailTextLabel->text().isEmpty() ? _detailTextLabel->font().lineHeight() : 0;
        const double top = (h - th - dh) / 2;
        if (_textLabel)
            _textLabel->setFrame(QRectF(x, top, textWidth, th));
        if (_detailTextLabel)
            _detailTextLabel->setFrame(QRectF(x, top + th, textWidth, dh));
        break;
    }
    case TableViewCellStyle::Value1: {
        // The detail label takes its fitted width, capped at half the text width, and sits against
        // the right edge. The title gets what remains less an 8-point gap.
        const double dw = _detailTextLabel ? std::min(textWidth / 2, _detailTextLabel->sizeThatFits({}).width()) : 0;
        if (_detailTextLabel)
            _detailTextLabel->setFrame(QRectF(cw - 15 - dw, 0, dw, h));
        if (_textLabel)
            _textLabel->setFrame(QRectF(x, 0, std::max(0.0, textWidth - dw - 8), h));
        break;
    }
    // Value2 uses a fixed 80-wide title column, with the detail label starting 86 past x.
    case TableViewCellStyle::Value2:
        if (_textLabel)
            _textLabel->setFrame(QRectF(x, 0, 80, h));
        if (_detailTextLabel)
            _detailTextLabel->setFrame(QRectF(x + 86, 0, std::max(0.0, textWidth - 86), h));
        break;
    }
}

void TableViewCell::drawContent(QPainter&) {}

// The table decides highlighting and selection; a cell outside a table only highlights itself.
void TableViewCell::touchesBegan(const Touch&)
{
    if (TableView* table = tableView())
        table->cellTouchBegan(this);
    else
        setHighlighted(true);
}

// Touch end counts as a tap for the table; a standalone cell just drops its highlight.
void TableViewCell::touchesEnded(const Touch&)
{
    if (TableView* table = tableView())
        table->cellTapped(this);
    else
        setHighlighted(false);
}

void TableViewCell::touchesCancelled(const Touch&)
{
    if (TableView* table = tableView())
        table->cellTouchCancelled(this);
    else
        setHighlighted(false);
}
