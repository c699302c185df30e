/*
 * Gives a navigation stack's view a pan that goes back by pressing the bar's back button. Touches
 * count only within kEdgeWidth of the left edge, and the pan begins only when it moves right more
 * than up or down while the bar shows a back button. When the pan ends, the press happens if it
 * went far enough or was flicked. The bar is held weakly, so a deleted bar turns the gesture off.
 */
#include "Platform/UI/detail/EdgeBackGesture.h"

#include <QPointer>
#include <cmath>

#include "Platform/UI/GestureRecognizerDelegate.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/PanGestureRecognizer.h"

namespace {

class EdgePan : public PanGestureRecognizer, private GestureRecognizerDelegate {
public:
    explicit EdgePan(NavigationBar* bar) : _bar(bar)
    {
        setDelegate(this);
        addAction([this](GestureRecognizer*) { moved(); });
    }

    bool takesPrecedence() const override { return true; }

private:
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer*, const Touch& touch) override
    {
        const View* stack = view();
        return stack && _bar && touch.locationInView(stack).x() <= EdgeBackGesture::kEdgeWidth;
    }
    bool gestureRecognizerShouldBegin(GestureRecognizer*) override
    {
        const QPointF t = translationInView(view());
        return t.x() > 0 && t.x() > std::abs(t.y()) && _bar && _bar->showsBackButton();
    }
    void moved()
    {
        if (state() != State::Ended || !_bar)
            return;
        const QPointF t = translationInView(view());
        // A flick is an x velocity above 500 after at least 20 points of travel. So a 30-point
        // swipe at 800 still goes back even though it falls short of kDistance.
        const bool flick = velocityInView(view()).x() > 500 && t.x() > 20;
        if ((t.x() >= EdgeBackGesture::kDistance || flick) && t.x() > std::abs(t.y()))
            _bar->pressBackButton();
    }

    QPointer<NavigationBar> _bar;
};

}  // namespace

void EdgeBackGesture::install(View* stackView, NavigationBar* bar)
{
    stackView->addGestureRecognizer(new EdgePan(bar));
}
