#pragma once

#include <QPointer>
#include <functional>

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

#include "Platform/UI/NavigationItem.h"
class Label;
class Button;
class Control;

// The 44-point bar below the status bar: the top screen's left item (or a back button),
// its title or title view, and its right items. Its tint also fills the status bar's strip.
class NavigationBar : public View {
    Q_OBJECT
public:
    NavigationBar();

    Color barTintColor() const { return _barTint; }
    void setBarTintColor(const Color& color);
    // Colour of the back button and text items; automatic (white over dark bars) until set.
    Color tintColor() const;
    void setTintColor(const Color& color);
    Color titleColor() const;
    void setTitleColor(const Color& color);

    NavigationItem* topItem() const { return _item; }
    // The default back button while one is shown (no left item, not hidden, not the root).
    Button* backButton() const { return _backButton; }
    Label* titleLabel() const { return _titleLabel; }
    // Whether the bar shows a back button (its own, or a left item marked as the way back) that
    // can be pressed now; while the bar is hidden, whether the top item's back control shows.
    bool showsBackButton() const { return shownBackControl() != nullptr; }
    // Presses it; false when there is none.
    bool pressBackButton();

    void layoutSubviews() override;

protected:
    void drawContent(QPainter& painter) override;

private:
    friend class NavigationController;
    void showItem(NavigationItem* item, bool showsBack, const std::function<void()>& back);
    void rebuild();
    void clearItemViews();
    Control* shownBackControl() const;

    Color _barTint = Color::rgb(247, 247, 247);
    Color _tint;
    Color _titleColor;
    bool _tintSet = false;
    bool _titleColorSet = false;
    QPointer<NavigationItem> _item;
    QMetaObject::Connection _itemConnection;
    bool _showsBack = false;
    std::function<void()> _back;
    Button* _backButton = nullptr;
    Label* _titleLabel = nullptr;
    QList<QPointer<View>> _itemViews;  // placed item views, each returned to its owner on change
    QPointer<View> _left;
    QPointer<View> _titleView;
    QList<QPointer<View>> _rights;
};
