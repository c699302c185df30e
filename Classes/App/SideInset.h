#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "Platform/UI/Geometry.h"

class View;

// The inset a side drawer gives each view it holds, kept on the view itself so that a screen can
// watch it change (key-value observing, as the phone platform has it). No view has one until a
// drawer sets it: it then reads as zero.
namespace SideInset {

EdgeInsets of(const View* view);
void set(View* view, const EdgeInsets& inset);

// Watches one view's side inset: the handler hears the value at once and on every change, until
// end() or the watcher's destruction. Ending twice, or after the view went, does nothing.
class Observation : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const EdgeInsets&)>;

    Observation(View* view, Handler handler);
    ~Observation() override;

    bool isObserving() const { return _observing; }
    void end();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<View> _view;
    Handler _handler;
    bool _observing = false;
};

}  // namespace SideInset
