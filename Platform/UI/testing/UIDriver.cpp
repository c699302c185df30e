/*
 * Drives a window the way a test needs. The constructor turns animations off and the destructor
 * restores them; the constructor also fixes the status-bar clock and shows and activates the
 * window. The view walk lists views back to front, so finders scan it in reverse. Touches and keys
 * are sent as synthetic events to the window's native handle, or to the top-level widget when it
 * has none. After each step the driver pumps the event loop, so layout, posted work and deferred
 * deletions settle before the next one. Reading and picture helpers read view state and crop
 * snapshots of the window.
 */
#include "Platform/UI/testing/UIDriver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include "Platform/UI/Animation.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/SearchBar.h"
#include "Platform/UI/StatusBar.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/detail/KeyboardView.h"

UIDriver::UIDriver(Window* window) : _window(window)
{
    _animationsWereEnabled = Animation::areAnimationsEnabled();
    Animation::setAnimationsEnabled(false);
    if (window) {
        // A fixed clock keeps snapshots and screenshots from changing with the time of day.
        window->statusBar()->setFixedTimeText(QStringLiteral("09:41"));
        if (!window->widget()->window()->isVisible())
            window->makeKeyAndVisible();
        QApplication::setActiveWindow(window->widget()->window());
    }
    // Work posted by showing and activating the window is handled before the test's first step.
    pump();
}

UIDriver::~UIDriver()
{
    Animation::setAnimationsEnabled(_animationsWereEnabled);
}

// ---- finding

bool UIDriver::isShown(const View* view)
{
    // Null, or any hidden or near-transparent (alpha ≤ 0.01) view on the way up, gives false. A
    // view not in a window is not shown either.
    for (const View* v = view; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0.01)
            return false;
    return view && (view->window() != nullptr);
}

QList<View*> UIDriver::allViews(bool includeHidden) const
{
    QList<View*> out;
    if (!_window)
        return out;
    std::function<void(View*)> walk = [&](View* v) {
        // Unless includeHidden is set, a hidden view drops its whole subtree. Parents come before
        // their subviews, so later entries lie in front of earlier ones.
        if (!includeHidden && (v->isHidden() || v->alpha() <= 0.01))
            return;
        out.append(v);
        for (View* child : v->subviews())
            walk(child);
    };
    walk(_window);
    return out;
}

View* UIDriver::findByTag(int tag, bool includeHidden) const
{
    // Front-most first, as a rider would see it.
    const QList<View*> all = allViews(includeHidden);
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if ((*it)->tag() == tag)
            return *it;
    return nullptr;
}

QList<View*> UIDriver::findAllByText(const QString& text, bool includeHidden) const
{
    QList<View*> out;
    const QList<View*> all = allViews(includeHidden);
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        View* v = *it;
        // Only labels, buttons and text fields match, even though textOf also reads text views and
        // search bars.
        if (qobject_cast<Label*>(v) || qobject_cast<Button*>(v) || qobject_cast<TextField*>(v))
            if (textOf(v) == text)
                out.append(v);
    }
    return out;
}

View* UIDriver::findByText(const QString& text, bool includeHidden) const
{
    const QList<View*> all = findAllByText(text, includeHidden);
    if (all.isEmpty())
        return nullptr;
    // A button's own title label is found as the button.
    View* first = all.first();
    // A button's title label comes after the button in the walk, so the reverse scan meets it
    // first. The button is returned instead, so a tap lands on the control.
    if (auto* button = qobject_cast<Button*>(first->superview()); button && button->titleLabel() == first)
        return button;
    return first;
}

QList<View*> UIDriver::findByClassName(const QString& className, bool includeHidden) const
{
    QList<View*> out;
    const QByteArray name = className.toUtf8();
    // inherits goes by meta-object class names, so a base class name also matches its subclasses.
    for (View* v : allViews(includeHidden))
        if (v->inherits(name.constData()))
            out.append(v);
    return out;
}

// ---- touching

void UIDriver::mouse(int type, const QPointF& windowPoint, Qt::MouseButton which)
{
    QWidget* host = _window->widget()->window();
    QWindow* handle = host->windowHandle();
    // Press and release carry the button. A move names no button itself but reports it as held,
    // and after a release no button is held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : which;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(which);
    const QPointF global = host->mapToGlobal(windowPoint);
    QMouseEvent event(static_cast<QEvent::Type>(type), windowPoint, windowPoint, global, button, buttons,
                      Qt::NoModifier);
    // With a native window the event goes through the toolkit's delivery to the widget under the
    // point, as real input would. Without one it goes straight to the top-level widget.
    if (handle)
        QCoreApplication::sendEvent(handle, &event);
    else
        QCoreApplication::sendEvent(host, &event);
}

bool UIDriver::isHittable(View* view) const
{
    if (!_window || !isShown(view))
        return false;
    const QPointF centre = frameInWindow(view).center();
    // The test is made at the centre of the view's frame in window coordinates, the same point tap
    // and swipe use.
    View* hit = _window->hitTest(centre);
    // The view itself, a part of it, or (for views that take no touches, like labels) the
    // view holding it: anything else means something covers it.
    return hit && (hit->isDescendantOfView(view) || view->isDescendantOfView(hit));
}

bool UIDriver::tapAt(const QPointF& p)
{
    if (!_window)
        return false;
    // Pumping between press and release lets the press's handlers finish before the release
    // arrives, as with a real touch.
    mouse(QEvent::MouseButtonPress, p);
    pump();
    mouse(QEvent::MouseButtonRelease, p);
    pump();
    return true;
}

bool UIDriver::tap(View* view)
{
    if (!isHittable(view))
        return false;
    return tapAt(frameInWindow(view).center());
}

bool UIDriver::longPress(View* view, double seconds)
{
    if (!isHittable(view))
        return false;
    const QPointF p = frameInWindow(view).center();
    mouse(QEvent::MouseButtonPress, p);
    // The loop is pumped for the whole hold, so timers that wait for a long press can fire before
    // the release.
    pump(static_cast<int>(seconds * 1000));
    mouse(QEvent::MouseButtonRelease, p);
    pump();
    return true;
}

bool UIDriver::dragFrom(const QPointF& start, const QPointF& delta, int steps)
{
    if (!_window)
        return false;
    // At least one step avoids dividing by zero. With steps 4 and delta (100, 0), moves go to +25,
    // +50, +75 and +100, and the release lands at +100.
    steps = std::max(1, steps);
    mouse(QEvent::MouseButtonPress, start);
    pump();
    for (int i = 1; i <= steps; ++i) {
        // The sleep puts real time between moves, as a finger's would, instead of sending them all
        // at one instant.
        QThread::msleep(8);
        mouse(QEvent::MouseMove, start + delta * (static_cast<double>(i) / steps));
        pump();
    }
    mouse(QEvent::MouseButtonRelease, start + delta);
    pump();
    return true;
}

void UIDriver::touchDown(const QPointF& windowPoint)
{
    if (!_window)
        return;
    mouse(QEvent::MouseButtonPress, windowPoint);
    pump();
}

void UIDriver::touchMove(const QPointF& windowPoint)
{
    if (!_window)
        return;
    QThread::msleep(8);
    mouse(QEvent::MouseMove, windowPoint);
    pump();
}

void UIDriver::touchUp(const QPointF& windowPoint)
{
    if (!_window)
        return;
    mouse(QEvent::MouseButtonRelease, windowPoint);
    pump();
}

bool UIDriver::swipe(View* view, const QPointF& delta, int steps)
{
    if (!isHittable(view))
        return false;
    return dragFrom(frameInWindow(view).center(), delta, steps);
}

void UIDriver::wheel(View* view, const QPointF& delta)
{
    if (!_window || !view)
        return;
    QWidget* host = _window->widget()->window();
    const QPointF p = frameInWindow(view).center();
    // The delta is given as a pixel delta with no angle delta, so the window host uses it as
    // points rather than converting notches. toPoint rounds it, so (0.4, 0) sends no motion.
    QWheelEvent event(p, host->mapToGlobal(p), delta.toPoint(), QPoint(), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Without a native window nothing is sent, but the loop is still pumped.
    if (QWindow* handle = host->windowHandle())
        QCoreApplication::sendEvent(handle, &event);
    pump();
}

// ---- typing

void UIDriver::typeText(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    // One key a character, as a keyboard or an input method gives it: an emoji outside the
    // basic plane comes as its two UTF-16 units together.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length
            = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString key = text.mid(i, length);
        i += length;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(focus, &release);
    }
    pump();
}

void UIDriver::pressReturn()
{
    if (QWidget* focus = QApplication::focusWidget()) {
        // Return carries "\r" as its text, like a real key, for inputs that read text rather than
        // the key code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(focus, &press);
    }
    pump();
}

void UIDriver::pressBackspace()
{
    if (QWidget* focus = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
    }
    pump();
}

bool UIDriver::tapKeyboardKey(const QString& key)
{
    KeyboardView* keyboard = KeyboardView::shown();
    // Only a drawn keyboard shown in this window is tapped. An unknown key has a null frame and
    // gives false.
    if (!_window || !keyboard || keyboard->window() != _window)
        return false;
    const QRectF frame = keyboard->frameOfKey(key);
    if (frame.isNull())
        return false;
    // Converting to a null view gives window coordinates, the space tapAt expects.
    return tapAt(keyboard->convertRectToView(frame, nullptr).center());
}

void UIDriver::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!_window)
        return;
    QWidget* host = _window->widget()->window();
    // Keys go to the native window when it exists, so the toolkit routes them to the focus widget
    // as it does real keys.
    QObject* target = host->windowHandle() ? static_cast<QObject*>(host->windowHandle()) : host;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &release);
    pump();
}

void UIDriver::clickMouseButton(Qt::MouseButton button, const QPointF& windowPoint)
{
    if (!_window)
        return;
    mouse(QEvent::MouseButtonPress, windowPoint, button);
    pump();
    mouse(QEvent::MouseButtonRelease, windowPoint, button);
    pump();
}

// ---- time

void UIDriver::pump(int ms)
{
    // One round always runs, even when ms is 0. Each round handles events for up to 10 ms, deletes
    // objects scheduled with deleteLater and lays the window out, so the test sees the settled
    // state.
    QDeadlineTimer deadline(ms);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (_window)
            _window->layoutIfNeeded();
        // The sleep applies only when waiting out a duration, so the loop does not spin while
        // timers come due.
        if (ms > 0)
            QThread::msleep(2);
    } while (!deadline.hasExpired());
}

bool UIDriver::pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // After the deadline the condition is checked once more, so a state reached during the last
    // pump still counts. With timeout 0 it is checked twice and no pump runs.
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        pump();
        QThread::msleep(2);
    }
    return true;
}

// ---- reading

QRectF UIDriver::frameInWindow(const View* view)
{
    if (!view)
        return {};
    // Converting to a null view gives window coordinates.
    return view->convertRectToView(view->bounds(), nullptr);
}

QString UIDriver::textOf(const View* view)
{
    if (auto* label = qobject_cast<const Label*>(view))
        return label->text();
    if (auto* button = qobject_cast<const Button*>(view))
        return button->currentTitle();
    if (auto* field = qobject_cast<const TextField*>(view))
        return field->text();
    if (auto* textView = qobject_cast<const TextView*>(view))
        return textView->text();
    if (auto* bar = qobject_cast<const SearchBar*>(view))
        return bar->text();
    return {};
}

Color UIDriver::colorOf(const View* view)
{
    if (auto* label = qobject_cast<const Label*>(view))
        return label->currentTextColor();
    if (auto* button = qobject_cast<const Button*>(view))
        return button->currentTitleColor();
    // Other views report their background colour, and null gives a default Color.
    return view ? view->backgroundColor() : Color();
}

QString UIDriver::imageNameOf(const View* view)
{
    if (auto* imageView = qobject_cast<const ImageView*>(view))
        return imageView->currentImage().name();
    if (auto* button = qobject_cast<const Button*>(view)) {
        const QString image = button->currentImage().name();
        // A button with no image of its own reports its background image's name.
        return image.isEmpty() ? button->currentBackgroundImage().name() : image;
    }
    return {};
}

QStringList UIDriver::visibleTexts(const View* root) const
{
    QStringList out;
    for (View* v : allViews(false)) {
        // With a root, only views below it are read. Labels and text fields are read in
        // back-to-front order, and empty texts are left out.
        if (root && !v->isDescendantOfView(root))
            continue;
        if (qobject_cast<Label*>(v) || qobject_cast<TextField*>(v)) {
            const QString t = textOf(v);
            if (!t.isEmpty())
                out.append(t);
        }
    }
    return out;
}

// ---- pictures

QImage UIDriver::snapshot(const View* view, double scale) const
{
    if (!_window)
        return {};
    // The window is laid out first, so the picture matches the current frames that the crop below
    // also relies on.
    _window->layoutIfNeeded();
    if (!view || view == _window)
        return _window->snapshot(scale);
    const QRectF r = frameInWindow(view);
    const QImage whole = _window->snapshot(scale);
    // The frame is scaled into snapshot pixels. A view at (10, 20) sized 100 × 50 at scale 2 is
    // cut as (20, 40, 200, 100).
    return whole.copy(QRectF(r.topLeft() * scale, r.size() * scale).toRect());
}

QString UIDriver::screenshotDirectory()
{
    // A folder named in APP_SCREENSHOTS takes precedence over the build-folder search.
    const QString named = qEnvironmentVariable("APP_SCREENSHOTS");
    if (!named.isEmpty())
        return named;
    // The build folder is the nearest one up from the test binary that holds CMakeCache.txt.
    QDir dir(QCoreApplication::applicationDirPath());
    // The search climbs from the binary's folder to the root. If no folder holds CMakeCache.txt,
    // screenshots go next to the binary.
    do {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return dir.filePath(QStringLiteral("screenshots"));
    } while (dir.cdUp());
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"));
}

namespace {
std::function<void(const QString&, Window*)>& screenshotHook()
{
    // One hook is shared by every driver in the process. Setting an empty function turns it off.
    static std::function<void(const QString&, Window*)> hook;
    return hook;
}
}  // namespace

void UIDriver::setScreenshotHook(const std::function<void(const QString& name, Window* window)>& hook)
{
    screenshotHook() = hook;
}

QString UIDriver::saveScreenshot(const QString& name, const View* view) const
{
    // The hook runs before the file is written, with the screenshot's name and the window.
    if (screenshotHook() && _window)
        screenshotHook()(name, _window);
    const QString folder = screenshotDirectory();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    QImage image = snapshot(view);
    image.setDevicePixelRatio(1);
    // Returns an empty string when the image cannot be written, and the file's path otherwise.
    if (!image.save(path))
        return {};
    return path;
}
