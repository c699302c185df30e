#pragma once

#include <QPointer>
#include <QString>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

class Label;
class ImageView;
class Button;
class TableView;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// A row of a table. Put custom views into contentView(); the standard text label, detail label
// and image view are there already (made on first use). Cells are reused: a cell scrolled out
// of sight goes back to its table under its reuse identifier and comes back from
// dequeueReusableCellWithIdentifier after prepareForReuse.
class TableViewCell : public View {
    Q_OBJECT
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default,
                           const QString& reuseIdentifier = QString());

    QString reuseIdentifier() const { return _reuseIdentifier; }
    TableViewCellStyle style() const { return _style; }
    View* contentView() const { return _contentView; }
    Label* textLabel();
    // Value1, Value2 and Subtitle cells only; nullptr for Default.
    Label* detailTextLabel();
    ImageView* imageView();

    TableViewCellAccessoryType accessoryType() const { return _accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // A custom accessory (owned by the cell); replaces the accessory type's drawing.
    View* accessoryView() const { return _accessoryView; }
    void setAccessoryView(View* view);
    // Views behind the content: always, and while selected or highlighted (owned by the cell).
    View* backgroundView() const { return _backgroundView; }
    void setBackgroundView(View* view);
    View* selectedBackgroundView() const { return _selectedBackgroundView; }
    void setSelectedBackgroundView(View* view);
    TableViewCellSelectionStyle selectionStyle() const { return _selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { _selectionStyle = style; }

    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return _editing; }
    virtual void setEditing(bool editing, bool animated = false);
    virtual void prepareForReuse();

    // The table this cell is shown in.
    TableView* tableView() const;

    void layoutSubviews() override;
    void touchesBegan(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    bool defaultIsAccessibilityElement() const override { return true; }
    unsigned defaultAccessibilityTraits() const override;
    void drawContent(QPainter& painter) override;

private:
    friend class TableView;
    void updateSelectionLook();
    void setSeparator(bool shown, double insetLeft, const Color& color);
    void showDeleteButton(bool shown, const QString& title);
    bool isShowingDeleteButton() const { return _deleteShown; }

    TableViewCellStyle _style;
    QString _reuseIdentifier;
    View* _contentView = nullptr;
    Label* _textLabel = nullptr;
    Label* _detailTextLabel = nullptr;
    ImageView* _imageView = nullptr;
    TableViewCellAccessoryType _accessoryType = TableViewCellAccessoryType::None;
    QPointer<View> _accessoryView;
    QPointer<View> _backgroundView;
    QPointer<View> _selectedBackgroundView;
    View* _defaultSelectedBackground = nullptr;
    Button* _deleteButton = nullptr;
    Button* _editingControl = nullptr;
    class HairlineView* _separatorLine = nullptr;
    TableViewCellSelectionStyle _selectionStyle = TableViewCellSelectionStyle::Default;
    bool _selected = false;
    bool _highlighted = false;
    bool _editing = false;
    bool _deleteShown = false;
    bool _separatorShown = false;
    double _separatorInset = 15;
    Color _separatorColor = Color::rgb(200, 199, 204);
};
