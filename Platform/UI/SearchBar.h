#pragma once

#include <QString>

#include "Platform/UI/Color.h"
#include "Platform/UI/Delegate.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/SearchBarDelegate.h"
#include "Platform/UI/View.h"

class Button;
class TextField;

// A search input in a bar: a rounded field with a 15 x 15 magnifier (or an image of the screen's
// choice) before the text, an optional cancel button at the right, and the bar's grey
// background, which a screen may hide. Its callbacks: begin, text change, the return key
// ("搜索" by default), cancel, end.
//
// It stands where the navigation bar stands on a search screen: the screen hides the navigation
// bar and places the search bar at frameInPlaceOfNavigationBar (or any height it wants there),
// or it goes into a navigation bar as the title view. The cancel button stays usable after the
// keyboard has gone, and may be retitled (cancelButton()->setTitle("返回")); its own targets
// run besides the delegate's searchBarCancelButtonClicked.
class SearchBar : public View {
    Q_OBJECT
public:
    static constexpr double kHeight = 44;
    // Below the status bar, the width of the view, 44 points high.
    static QRectF frameInPlaceOfNavigationBar(double width);

    explicit SearchBar(const QRectF& frame = QRectF(0, 0, 320, kHeight));

    QString text() const;
    void setText(const QString& text);
    QString placeholder() const;
    void setPlaceholder(const QString& placeholder);

    SearchBarDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(SearchBarDelegate* delegate) { _delegate = delegate; }

    bool showsCancelButton() const { return _showsCancel; }
    void setShowsCancelButton(bool shows, bool animated = false);
    // "取消" until retitled.
    Button* cancelButton() const { return _cancel; }

    // The grey bar behind the field; hidden, the bar is clear and only the field shows.
    bool showsBackground() const { return _showsBackground; }
    void setShowsBackground(bool shows);
    Color barTintColor() const { return _barTint; }
    void setBarTintColor(const Color& color);

    // The icon before the text: a magnifier until an image is given (drawn 15 x 15).
    void setSearchIcon(const Image& image);
    View* searchIconView() const { return _icon; }
    TextField* searchField() const { return _field; }

    ReturnKeyType returnKeyType() const;
    void setReturnKeyType(ReturnKeyType type);
    bool enablesReturnKeyAutomatically() const;
    void setEnablesReturnKeyAutomatically(bool enables);

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    void layoutSubviews() override;

protected:
    void drawContent(QPainter& painter) override;

private:
    void began();
    void ended();
    void changed();
    void searchPressed();
    void cancelTapped();

    TextField* _field = nullptr;
    Button* _cancel = nullptr;
    View* _icon = nullptr;
    bool _showsCancel = false;
    bool _showsBackground = true;
    Color _barTint = Color::rgb(201, 201, 206);
    DelegateRef<SearchBarDelegate> _delegate;
};
