#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "Platform/UI/ActionSheetDelegate.h"
#include "Platform/UI/Delegate.h"
#include "Platform/UI/View.h"

class ActionSheet;
class Button;
class Label;

// A list of choices sliding up from the bottom of the window. Button indexes: the destructive
// button first (when there is one), then the others in order, the cancel button last; the
// cancel button stands apart in bold. A tap on the dimmed area counts as cancel. Deleted once
// dismissed: keep sheets in a QPointer.
class ActionSheet : public View {
    Q_OBJECT
public:
    static ActionSheet* initWithTitle(const QString& title, ActionSheetDelegate* delegate,
                                      const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                                      const QStringList& otherButtonTitles = {});
    ~ActionSheet() override;

    QString title() const { return _title; }
    ActionSheetDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(ActionSheetDelegate* delegate) { _delegate = delegate; }
    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return static_cast<int>(_buttonTitles.size()); }
    QString buttonTitleAtIndex(int index) const { return _buttonTitles.value(index); }
    int cancelButtonIndex() const { return _cancelButtonIndex; }
    void setCancelButtonIndex(int index);
    int destructiveButtonIndex() const { return _destructiveButtonIndex; }

    // Shows at the bottom of the view's window (the key window when the view has none).
    void showInView(View* view);
    bool isVisible() const { return _visible; }
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    QList<Button*> buttons() const { return _buttons; }

    void layoutSubviews() override;
    void touchesEnded(const Touch& touch) override;
    // As a tap on the dimmed area: the cancel button's choice.
    bool cancelByRider() override;

    bool accessibilityViewIsModal() const override { return true; }

private:
    ActionSheet();
    void rebuild();
    void finish(int index, bool animated, bool clicked);

    QString _title;
    DelegateRef<ActionSheetDelegate> _delegate;
    QStringList _buttonTitles;
    int _cancelButtonIndex = -1;
    int _destructiveButtonIndex = -1;
    View* _group = nullptr;
    View* _cancelGroup = nullptr;
    Label* _titleLabel = nullptr;
    QList<Button*> _buttons;
    QList<View*> _lines;
    bool _visible = false;
    bool _dismissing = false;
};
