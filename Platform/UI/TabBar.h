#pragma once

#include <QList>
#include <QPointer>
#include <functional>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"

class Button;
class TabBarItem;

// The 49-point bar of tab buttons at the bottom of a TabBarController: one button per item, at
// most kMaximumButtons (items beyond are not shown), sharing the width equally. The selected one
// is drawn in the tint colour. A tap on another button reports its index; a tap on the selected
// one reports nothing.
class TabBar : public View {
    Q_OBJECT
public:
    static constexpr int kMaximumButtons = 5;
    static constexpr double kHeight = 49;

    explicit TabBar(const QRectF& frame = QRectF());

    QList<TabBarItem*> items() const;
    void setItems(const QList<TabBarItem*>& items);
    // -1 for none.
    int selectedIndex() const { return _selected; }
    void setSelectedIndex(int index);
    Color tintColor() const { return _tint; }
    void setTintColor(const Color& color);
    Color barTintColor() const { return _barTint; }
    void setBarTintColor(const Color& color);

    // The buttons shown, in order (tags are their indexes).
    QList<Button*> buttons() const { return _buttons; }
    // Called with the index of a tapped button that is not the selected one.
    void setOnSelect(const std::function<void(int)>& onSelect) { _onSelect = onSelect; }

    void layoutSubviews() override;

protected:
    void drawContent(QPainter& painter) override;

private:
    void rebuild();
    void refreshButtons();
    void tapped(int index);

    QList<QPointer<TabBarItem>> _items;
    QList<Button*> _buttons;
    int _selected = -1;
    Color _tint = Color::rgb(0, 122, 255);
    Color _barTint = Color::rgb(247, 247, 247);
    std::function<void(int)> _onSelect;
};
