/*
 * Runs the tab screens: loadView builds a container whose layoutSubviews calls back into
 * layoutContent, puts the TabBar at its bottom and fills it from the screens' tab items. show()
 * swaps the selected screen's view in below the bar and sizes it to contentFrame, with appearance
 * calls only while this controller's view is visible. Bar taps come through tabTapped, which asks
 * the delegate before and reports after; setSelectedIndex and setViewControllers go to show() with
 * no delegate call. Screens are held by QPointer, so a deleted one reads as null.
 */
#include "Platform/UI/TabBarController.h"

#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace {

// The controller's view: lays the selected screen and the bar out when its size changes.
class TabContainerView : public View {
public:
    // The callback runs on every layoutSubviews, so bar and screen follow each size change of the
    // container.
    TabContainerView(const QRectF& frame, std::function<void()> layout) : View(frame), _layout(std::move(layout))
    {
        setBackgroundColor(Color::whiteColor());
    }
    void layoutSubviews() override
    {
        if (_layout)
            _layout();
    }

private:
    std::function<void()> _layout;
};

}  // namespace

TabBarController::TabBarController() = default;

void TabBarController::loadView()
{
    auto* container = new TabContainerView(loadingBounds(), [this]() { layoutContent(); });
    // Full width, kHeight tall, on the bottom edge of the new view.
    _bar = new TabBar(QRectF(0, container->height() - TabBar::kHeight, container->width(), TabBar::kHeight));
    _bar->setOnSelect([this](int index) { tabTapped(index); });
    container->addSubview(_bar);
    setView(container);
    QList<TabBarItem*> items;
    for (const auto& c : std::as_const(_controllers))
        if (c)
            items.append(c->tabBarItem());
    // Screens set before the view existed get their tab items here; null (deleted) screens are
    // skipped.
    _bar->setItems(items);
    _bar->setSelectedIndex(_selected);
    // show() returns early before the view loads, so a selection made earlier is put into the view
    // here.
    if (ViewController* selected = selectedViewController()) {
        container->insertSubviewBelowSubview(selected->view(), _bar);
        selected->view()->setFrame(contentFrame());
    }
}

TabBar* TabBarController::tabBar()
{
    // Touches view() so the bar exists before it is handed out.
    view();
    return _bar;
}

QRectF TabBarController::contentFrame()
{
    const QRectF b = view()->bounds();
    // The height never goes below zero: a 30-point view gives 0, not -19. It subtracts kHeight,
    // not the bar's own height.
    return QRectF(0, 0, b.width(), std::max(0.0, b.height() - TabBar::kHeight));
}

void TabBarController::layoutContent()
{
    if (!_bar)
        return;
    const QRectF b = view()->bounds();
    // A height a screen gave its bar holds (a bar of its own buttons may be lower).
    const double barHeight = _bar->height();
    _bar->setFrame(QRectF(0, b.height() - barHeight, b.width(), barHeight));
    // The isViewLoaded check keeps layout from loading a screen's view that isn't shown.
    if (ViewController* selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setFrame(contentFrame());
}

QList<ViewController*> TabBarController::viewControllers() const
{
    QList<ViewController*> out;
    for (const auto& c : _controllers)
        if (c)
            out.append(c.data());
    return out;
}

ViewController* TabBarController::selectedViewController() const
{
    return _controllers.value(_selected).data();
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers, bool)
{
    ViewController* old = selectedViewController();
    // The old view is removed with appearance calls only when this controller is on screen;
    // otherwise it is just taken out.
    if (old && old->isViewLoaded() && isViewVisible()) {
        old->beginAppearanceTransition(false, false);
        old->view()->removeFromSuperview();
        old->endAppearanceTransition();
    } else if (old && old->isViewLoaded()) {
        old->view()->removeFromSuperview();
    }
    // Screens missing from the new list are deleted later, after the current event; screens in
    // both lists survive.
    for (const auto& c : std::as_const(_controllers))
        if (c && !controllers.contains(c.data()))
            c->deleteLater();
    _controllers.clear();
    for (ViewController* c : controllers) {
        addChildViewController(c);
        _controllers.append(c);
    }
    // Reset before show(0) so there is no outgoing screen to remove a second time.
    _selected = -1;
    if (_bar) {
        QList<TabBarItem*> items;
        for (ViewController* c : controllers)
            items.append(c->tabBarItem());
        _bar->setItems(items);
    }
    if (!controllers.isEmpty())
        show(0);
}

void TabBarController::setSelectedIndex(int index)
{
    // Out-of-range or already-selected indexes do nothing.
    if (index < 0 || index >= _controllers.size() || index == _selected)
        return;
    show(index);
}

void TabBarController::setSelectedViewController(ViewController* controller)
{
    // A controller not in the list gives -1, which setSelectedIndex ignores.
    setSelectedIndex(static_cast<int>(_controllers.indexOf(controller)));
}

void TabBarController::show(int index)
{
    ViewController* outgoing = selectedViewController();
    ViewController* incoming = _controllers.value(index).data();
    // Selection and bar update even before the view loads; loadView places the screen later.
    _selected = index;
    if (_bar)
        _bar->setSelectedIndex(index);
    if (!isViewLoaded() || !incoming)
        return;
    const bool visible = isViewVisible();
    if (outgoing && visible)
        outgoing->beginAppearanceTransition(false, false);
    // Order of calls: outgoing begins disappearing, incoming begins appearing, views swap, then
    // both end.
    View* incomingView = incoming->view();
    if (visible)
        incoming->beginAppearanceTransition(true, false);
    if (outgoing && outgoing->isViewLoaded())
        outgoing->view()->removeFromSuperview();
    // Inserted below the bar so the bar stays on top of the screen.
    view()->insertSubviewBelowSubview(incomingView, _bar);
    incomingView->setFrame(contentFrame());
    if (outgoing && visible)
        outgoing->endAppearanceTransition();
    if (visible)
        incoming->endAppearanceTransition();
    // The newly selected screen may want a different status bar.
    if (Window* window = view()->window())
        window->updateStatusBarAppearance();
}

void TabBarController::tabTapped(int index)
{
    ViewController* target = _controllers.value(index).data();
    if (!target || index == _selected)
        return;
    // Lets the code see whether the delegate's should-select call destroyed this controller.
    QPointer<TabBarController> self(this);
    if (auto* d = _delegate.get(); d && !d->tabBarControllerShouldSelectViewController(this, target))
        return;
    if (!self)
        return;
    // The did-select call comes after show(), so the delegate sees the new selection in place.
    show(index);
    if (auto* d = _delegate.get())
        d->tabBarControllerDidSelectViewController(this, target);
}
