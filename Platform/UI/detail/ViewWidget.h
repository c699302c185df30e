#pragma once

#include <QPointer>
#include <QWidget>

class View;

// The toolkit widget behind a View: draws it and carries its children. Touches never reach it
// directly (the window hit-tests and dispatches them), so it is transparent for the mouse.
class ViewWidget : public QWidget {
    Q_OBJECT
public:
    ViewWidget(View* view, QWidget* parent);
    View* view() const { return _view; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<View> _view;
};
