#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "Platform/UI/AlertViewDelegate.h"
#include "Platform/UI/Delegate.h"
#include "Platform/UI/View.h"

class AlertView;
class Button;
class Label;
class ScrollView;

// A modal alert: title, message, buttons (the cancel button is index 0 when there is one, the
// others follow in order), an optional content view between the message and the buttons.
// Shown over everything in the key window with the rest dimmed. Once dismissed it is deleted:
// keep alerts in a QPointer. A message too long for the screen scrolls inside the alert, which
// keeps its title and buttons in sight.
class AlertView : public View {
    Q_OBJECT
public:
    static AlertView* initWithTitle(const QString& title, const QString& message, AlertViewDelegate* delegate,
                                    const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    QString title() const { return _title; }
    void setTitle(const QString& title);
    QString message() const { return _message; }
    void setMessage(const QString& message);
    AlertViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(AlertViewDelegate* delegate) { _delegate = delegate; }

    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return static_cast<int>(_buttonTitles.size()); }
    QString buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return _cancelButtonIndex; }
    void setCancelButtonIndex(int index);
    int firstOtherButtonIndex() const;
    // A view shown below the message (owned by the alert).
    View* contentView() const { return _contentView; }
    void setContentView(View* view);

    void show();
    bool isVisible() const { return _visible; }
    // Dismisses as if the button were chosen, without telling the delegate of a click.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // The button views, for tests (index order).
    QList<Button*> buttons() const;
    // The scroll view holding the message label, for tests.
    ScrollView* messageScrollView() const { return _messageScroll; }
    // Alerts on screen now, oldest first.
    static QList<AlertView*> visibleAlertViews();
    // The alert's box (title to buttons) in the alert's coordinates, for tests.
    QRectF panelFrame() const;

    void layoutSubviews() override;
    // The cancel button's tap; an alert without one stays and still keeps the key from the screen.
    bool cancelByRider() override;

    bool accessibilityViewIsModal() const override { return true; }

protected:
    // For alerts with content of their own: made empty, then set up as initWithTitle does.
    AlertView();
    void setUp(const QString& title, const QString& message, AlertViewDelegate* delegate,
               const QString& cancelButtonTitle, const QStringList& otherButtonTitles);

private:
    void rebuild();
    void buttonTapped(int index);
    void finish(int index, bool animated);

    QString _title;
    QString _message;
    DelegateRef<AlertViewDelegate> _delegate;
    QStringList _buttonTitles;
    int _cancelButtonIndex = -1;
    QPointer<View> _contentView;
    View* _panel = nullptr;
    Label* _titleLabel = nullptr;
    Label* _messageLabel = nullptr;
    ScrollView* _messageScroll = nullptr;
    QList<Button*> _buttons;
    QList<View*> _lines;
    bool _visible = false;
    bool _dismissing = false;
};
