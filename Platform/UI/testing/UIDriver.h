#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>

#include "Platform/UI/Color.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

class QImage;

// Drives a Window the way a rider would, for tests: finds views, taps, long-presses and swipes
// at their centres through real mouse events on the window, types into the focused field,
// pumps the event loop until a condition holds, reads what views show and saves screenshots.
//
// While a driver lives, animations are instant and the status-bar clock reads "09:41".
class UIDriver {
public:
    explicit UIDriver(Window* window);
    ~UIDriver();
    UIDriver(const UIDriver&) = delete;
    UIDriver& operator=(const UIDriver&) = delete;

    Window* window() const { return _window; }

    // ---- finding (visible views only unless `includeHidden`; depth-first, front to back)
    View* findByTag(int tag, bool includeHidden = false) const;
    // A label, button, text field or cell whose text (or button title) equals `text`.
    View* findByText(const QString& text, bool includeHidden = false) const;
    QList<View*> findAllByText(const QString& text, bool includeHidden = false) const;
    // Views whose class (as the meta-object names it) is `className` or derives from it.
    QList<View*> findByClassName(const QString& className, bool includeHidden = false) const;
    template <class T>
    QList<T*> findAll(const std::function<bool(T*)>& predicate = nullptr, bool includeHidden = false) const
    {
        QList<T*> out;
        for (View* v : allViews(includeHidden))
            if (auto* t = dynamic_cast<T*>(v); t && (!predicate || predicate(t)))
                out.append(t);
        return out;
    }
    template <class T>
    T* find(const std::function<bool(T*)>& predicate = nullptr, bool includeHidden = false) const
    {
        const QList<T*> all = findAll<T>(predicate, includeHidden);
        return all.isEmpty() ? nullptr : all.first();
    }
    // Every view of the window in drawing order.
    QList<View*> allViews(bool includeHidden = false) const;
    // Whether the view and all its superviews are shown.
    static bool isShown(const View* view);

    // ---- touching (false when the view is not on screen or something else is on top there)
    bool tap(View* view);
    bool tapAt(const QPointF& windowPoint);
    bool longPress(View* view, double seconds = 0.7);
    // Drags from the view's centre by `delta` points in `steps` moves.
    bool swipe(View* view, const QPointF& delta, int steps = 10);
    bool dragFrom(const QPointF& windowPoint, const QPointF& delta, int steps = 10);
    // The mouse wheel over the view, `delta` points (positive y scrolls content down to up).
    void wheel(View* view, const QPointF& delta);
    // One touch step by step, to hold a drag half-way (a pull, a timer during a drag): press at a
    // point of the window, move to others, lift.
    void touchDown(const QPointF& windowPoint);
    void touchMove(const QPointF& windowPoint);
    void touchUp(const QPointF& windowPoint);
    // Whether a touch at the view's centre reaches it (or one of its subviews).
    bool isHittable(View* view) const;

    // ---- typing (into the focused text input)
    void typeText(const QString& text);
    void pressReturn();
    void pressBackspace();
    // Taps a key of the keyboard drawn on screen: a digit or letter, or "delete", "space",
    // "return". False when no keyboard shows.
    bool tapKeyboardKey(const QString& key);
    // A key of the desktop keyboard pressed and released, as the window system hands it to the
    // window (the focused input first, then up to the window).
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Another mouse button (the side "back" button) clicked at a point of the window.
    void clickMouseButton(Qt::MouseButton button, const QPointF& windowPoint);

    // ---- time
    // Processes pending events (layouts, posted calls) for about `ms` milliseconds.
    void pump(int ms = 0);
    // Pumps until `condition` holds; false when `timeoutMs` passed first.
    bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 3000);

    // ---- reading
    static QRectF frameInWindow(const View* view);
    // The text a view shows: a label's text, a button's current title, the text of a text field,
    // a text view or a search bar.
    static QString textOf(const View* view);
    // A label's drawn text colour, a button's current title colour, else the background colour.
    static Color colorOf(const View* view);
    // The image an image view or button shows now ("" when none): its name.
    static QString imageNameOf(const View* view);
    // Every text shown in the subtree, front to back (for quick assertions on a screen).
    QStringList visibleTexts(const View* root = nullptr) const;

    // ---- pictures
    QImage snapshot(const View* view = nullptr, double scale = 2.0) const;
    // Saves the window (or a view) as <screenshot folder>/<name>.png; answers the path.
    QString saveScreenshot(const QString& name, const View* view = nullptr) const;
    // $APP_SCREENSHOTS, else "screenshots" in the build folder.
    static QString screenshotDirectory();
    // Called with each picture saved (its name and the window): every pictured screen is also
    // checked as a screen reader meets it.
    static void setScreenshotHook(const std::function<void(const QString& name, Window* window)>& hook);

private:
    void mouse(int type, const QPointF& windowPoint, Qt::MouseButton button = Qt::LeftButton);

    QPointer<Window> _window;
    bool _animationsWereEnabled = true;
};
