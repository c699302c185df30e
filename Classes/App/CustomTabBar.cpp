/*
 * Replaces the tab bar's look with buttons of its own. viewDidLoad hides the real bar, and
 * customTabBar lays one button per screen, up to five, over the bar's frame. selectedTab then
 * switches screens, restyles the buttons and slides the focus image under the chosen one.
 * customTabBar needs the view controllers to be set already. _slideBgFrame remembers where the
 * focus bar last went, so a rebuild puts it back there.
 */
#include "Classes/App/CustomTabBar.h"

#include <algorithm>

#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace {
const Color kTitleColor = Color::rgb(34, 34, 34);
}  // namespace

CustomTabBar::CustomTabBar()
{
    _slideBg = new ImageView(Image::named(QStringLiteral("tabitem_focus.png")));
}

CustomTabBar::~CustomTabBar()
{
    // Until customTabBar places it, the focus bar belongs to no view.
    if (_slideBg && !_slideBg->parent())
        delete _slideBg.data();
}

void CustomTabBar::viewDidLoad()
{
    hideRealTabBar();
    _hadCustom = false;
    TabBarController::viewDidLoad();
}

void CustomTabBar::viewDidAppear(bool animated)
{
    TabBarController::viewDidAppear(animated);
    _hadCustom = true;
}

void CustomTabBar::hideRealTabBar()
{
    tabBar()->setHidden(true);
}

QList<Button*> CustomTabBar::buttons() const
{
    QList<Button*> out;
    for (const QPointer<Button>& b : _buttons)
        if (b)
            out.append(b);
    return out;
}

void CustomTabBar::customTabBar()
{
    // A rebuild first deletes the old buttons; the QPointer skips any that are already destroyed.
    for (const QPointer<Button>& old : std::as_const(_buttons))
        delete old.data();
    _buttons.clear();
    const QList<ViewController*> controllers = viewControllers();
    const int count = std::min<int>(static_cast<int>(controllers.size()), kMaximumButtons);
    const QRectF bar = tabBar()->frame();
    // The width is shared equally: a 320-point view with 4 screens gives 80-point buttons. Only
    // the last button gets the _1 background images.
    const double width = count > 0 ? view()->width() / count : 0;
    for (int i = 0; i < count; ++i) {
        auto* button = new Button(QRectF(width * i, bar.y(), width, bar.height()), ButtonType::Custom);
        button->setTitle(controllers[i]->title());
        button->setTitleColor(kTitleColor);
        button->titleLabel()->setFont(Font::systemFontOfSize(15));
        const bool last = i == count - 1;
        button->setBackgroundImage(
            Image::named(last ? QStringLiteral("tabbar_bg_1_normal.png") : QStringLiteral("tabbar_bg_0_normal.png")),
            ControlStateNormal);
        button->setBackgroundImage(Image::named(last ? QStringLiteral("tabbar_bg_1_selected.png")
                                                     : QStringLiteral("tabbar_bg_0_selected.png")),
                                   ControlStateHighlighted);
        button->setTag(i);
        button->addTarget(this, &CustomTabBar::selectedTab, ControlEventTouchUpInside);
        view()->addSubview(button);
        _buttons.append(button);
    }

    // The focus bar is half as tall as its image. Without a remembered frame it sits just under
    // the first button, or at the bottom of the bar when there are no buttons.
    const double focusHeight = _slideBg->image().height() / 2;
    if (_slideBgFrame.width() != 0) {
        _slideBg->setFrame(_slideBgFrame);
    } else {
        const double y = _buttons.isEmpty() ? bar.bottom() - focusHeight : _buttons.first()->frame().bottom();
        _slideBg->setFrame(QRectF(0, y, width, focusHeight));
    }
    view()->addSubview(_slideBg);
    // Reset so that selectedTab does not skip the first button as already current.
    _currentSelectedIndex = -1;
    if (!_buttons.isEmpty())
        selectedTab(_buttons.first());
}

void CustomTabBar::selectedTab(Button* button)
{
    if (!button || button->tag() == _currentSelectedIndex)
        return;
    if (CallBackDelegate* d = callBackDelegate.get())
        d->callBackWithKeyWord(QString());
    _currentSelectedIndex = button->tag();
    // Every Button among the view's subviews is compared by tag. The chosen one gets the 17-point
    // font and the selected state, and the rest get 15 points.
    for (View* v : view()->subviews()) {
        auto* b = qobject_cast<Button*>(v);
        if (!b)
            continue;
        const bool current = b->tag() == _currentSelectedIndex;
        b->titleLabel()->setFont(Font::systemFontOfSize(current ? 17 : 15));
        b->setSelected(current);
    }
    setSelectedIndex(_currentSelectedIndex);
    slideTabBg(button);
}

void CustomTabBar::slideTabBg(Button* button)
{
    if (!button)
        return;
    const double focusHeight = _slideBg->height();
    const QRectF frame(button->x(), button->frame().bottom() - focusHeight, button->width(), focusHeight);
    _slideBgFrame = frame;
    // The animation block holds a weak pointer, so it does nothing if the focus bar is gone by the
    // time it runs.
    QPointer<ImageView> focus(_slideBg);
    View::animateWithDuration(0.2, [focus, frame] {
        if (focus)
            focus->setFrame(frame);
    });
}
