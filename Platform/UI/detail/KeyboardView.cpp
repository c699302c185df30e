/*
 * Draws an on-screen keyboard as a window overlay and turns taps on its keys into key events sent
 * to the focused widget. At most one instance exists at a time, held in gShown: showIn creates it
 * at the window's bottom or removes it, and refresh and shown reach it through that pointer.
 * keys() recomputes every frame from the current width, and drawing, hit testing, frameOfKey and
 * the accessibility elements all read that same list. A touch marks a key as pressed and types it
 * only if it ends on that same key.
 */
#include "Platform/UI/detail/KeyboardView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Window.h"

namespace {
// Guarded pointer that reads null once the view is destroyed, so showIn can make a new one
// afterwards.
QPointer<KeyboardView> gShown;

// The four rows of character keys, top to bottom. The space and return row below them is laid out
// by hand in keys().
const char* const kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr double kKeyHeight = 34;
constexpr double kRowPitch = 42;
constexpr double kTop = 8;
constexpr double kGap = 6;
// A key-shaped arrow pointing left with a cross in it, drawn so that no font need have it.
void drawDeleteGlyph(QPainter& p, const QRectF& key)
{
    // The outline is 22 points wide and 14 tall around the key's centre, with its point at the
    // left and the cross in its right part.
    const QPointF c = key.center();
    QPainterPath outline;
    outline.moveTo(c + QPointF(-11, 0));
    outline.lineTo(c + QPointF(-5, -7));
    outline.lineTo(c + QPointF(11, -7));
    outline.lineTo(c + QPointF(11, 7));
    outline.lineTo(c + QPointF(-5, 7));
    outline.closeSubpath();
    // save and restore keep this pen and brush from reaching the caller's painter.
    p.save();
    p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.drawLine(c + QPointF(-1, -3), c + QPointF(5, 3));
    p.drawLine(c + QPointF(-1, 3), c + QPointF(5, -3));
    p.restore();
}

}  // namespace

KeyboardView::KeyboardView()
{
    setBackgroundColor(Color::rgb(209, 213, 219));
}

void KeyboardView::showIn(Window* window, bool shown)
{
    // deleteLater defers destruction, so the view is also taken out of its superview now and
    // leaves the window at once.
    if (!shown) {
        if (gShown)
            gShown->deleteLater();
        if (gShown)
            gShown->removeFromSuperview();
        gShown = nullptr;
        return;
    }
    // A second show while one keyboard is up does nothing, so repeated calls don't stack
    // keyboards.
    if (!window || gShown)
        return;
    gShown = new KeyboardView();
    // The frame comes from the window's size at this moment and sits Keyboard::kHeight tall along
    // the bottom.
    gShown->setFrame(QRectF(0, window->height() - Keyboard::kHeight, window->width(), Keyboard::kHeight));
    window->addOverlay(gShown);
}

void KeyboardView::refresh()
{
    if (gShown)
        gShown->setNeedsDisplay();
}

KeyboardView* KeyboardView::shown()
{
    return gShown.data();
}

QList<KeyboardView::Key> KeyboardView::keys() const
{
    QList<Key> out;
    // Ten keys and eleven gaps fill the width. At width 320 this gives keyW = 314/10 - 6 = 25.4.
    const double keyW = (width() - kGap) / 10.0 - kGap;
    for (int r = 0; r < 4; ++r) {
        const QString row = QString::fromLatin1(kRows[r]);
        // Each key counts with one gap, and x0 adds half a gap back, which centres the keys
        // themselves. At width 320, the ten-key row starts at 6, and the nine-key row starts at
        // (320 - 282.6)/2 + 3 = 21.7.
        const double rowWidth = row.size() * (keyW + kGap);
        const double x0 = (width() - rowWidth) / 2 + kGap / 2;
        const double y = kTop + r * kRowPitch;
        for (int i = 0; i < row.size(); ++i)
            out.append({row.mid(i, 1), QRectF(x0 + i * (keyW + kGap), y, keyW, kKeyHeight)});
    }
    // Delete shares the z-to-m row and hugs the right edge. At width 320 it spans 273 to 315,
    // while the last letter of that row ends near 267.
    const double lastRowY = kTop + 3 * kRowPitch;
    out.append({QString::fromLatin1(kDelete), QRectF(width() - kGap / 2 - 44, lastRowY, 42, kKeyHeight)});
    const double bottomY = kTop + 4 * kRowPitch;
    // Space keeps a fixed place and width, and only return follows the right edge. At width 320,
    // space spans 60 to 224 and return spans 230 to 314.
    out.append({QString::fromLatin1(kSpace), QRectF(60, bottomY, 164, kKeyHeight)});
    out.append({QString::fromLatin1(kReturn), QRectF(width() - 90, bottomY, 84, kKeyHeight)});
    return out;
}

QRectF KeyboardView::frameOfKey(const QString& key) const
{
    for (const Key& k : keys())
        if (k.name == key)
            return k.frame;
    // No key by that name gives a null rect.
    return {};
}

QString KeyboardView::keyAt(const QPointF& point) const
{
    // Each hit area grows by half a gap on every side, so a tap between two keys of a row still
    // lands on one of them. The first match in keys() wins.
    for (const Key& k : keys())
        if (k.frame.adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap / 2).contains(point))
            return k.name;
    return {};
}

void KeyboardView::touchesBegan(const Touch& touch)
{
    // A touch off every key stores an empty name, so nothing is pressed or typed.
    _pressed = keyAt(touch.locationInView(this));
    setNeedsDisplay();
}

void KeyboardView::touchesMoved(const Touch& touch)
{
    // Sliding off a key lets it go, as on the phone.
    if (!_pressed.isEmpty() && keyAt(touch.locationInView(this)) != _pressed) {
        // This only releases the key. Sliding back onto it does not press it again.
        _pressed.clear();
        setNeedsDisplay();
    }
}

void KeyboardView::touchesEnded(const Touch& touch)
{
    // The name is copied before it is cleared, and the key is typed only when the touch ends on
    // it.
    const QString key = _pressed;
    _pressed.clear();
    setNeedsDisplay();
    if (!key.isEmpty() && keyAt(touch.locationInView(this)) == key)
        type(key);
}

void KeyboardView::touchesCancelled(const Touch&)
{
    _pressed.clear();
    setNeedsDisplay();
}

void KeyboardView::type(const QString& key)
{
    // The focused input takes the key as it takes the desktop keyboard's.
    QWidget* input = QApplication::focusWidget();
    // With no focused widget the key is dropped.
    if (!input)
        return;
    int code = 0;
    QString text;
    if (key == QLatin1String(kDelete)) {
        code = Qt::Key_Backspace;
    } else if (key == QLatin1String(kSpace)) {
        code = Qt::Key_Space;
        text = QStringLiteral(" ");
    } else if (key == QLatin1String(kReturn)) {
        code = Qt::Key_Return;
        text = QStringLiteral("\r");
    } else if (key.size() == 1) {
        const QChar c = key.at(0);
        // Qt's codes for digits and letters are contiguous, so '7' maps to Key_0 + 7 and 'c' maps
        // to Key_A + 2.
        code = c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toLatin1() - 'a');
        text = key;
    } else {
        // Any other name types nothing.
        return;
    }
    QPointer<QWidget> guard(input);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(input, &press);
    // The press may destroy the input, and then no release is sent.
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(input, &release);
}

QList<AccessibilityElement*> KeyboardView::accessibilityCustomElements()
{
    const QList<Key> all = keys();
    QList<AccessibilityElement*> out;
    for (qsizetype i = 0; i < all.size(); ++i) {
        // Elements are reused by index and created only when there are more keys than before. The
        // view is their parent.
        if (_keyElements.size() <= i)
            _keyElements.append(new AccessibilityElement(this));
        AccessibilityElement* element = _keyElements.at(i);
        const QString& name = all.at(i).name;
        element->setFrame(all.at(i).frame);
        element->setTraits(AccessibilityTraitButton);
        // Labels are set on every call, so the return key's label follows the current return-key
        // type.
        if (name == QLatin1String(kReturn))
            element->setLabel(Keyboard::returnKeyTitle(Keyboard::instance()->returnKeyType()));
        else if (name == QLatin1String(kDelete))
            element->setLabel(QStringLiteral("删除"));
        else if (name == QLatin1String(kSpace))
            element->setLabel(QStringLiteral("空格"));
        else
            element->setLabel(name);
        out.append(element);
    }
    return out;
}

void KeyboardView::drawContent(QPainter& p)
{
    const QFont letters = Font::systemFontOfSize(19).toQFont();
    const QFont named = Font::systemFontOfSize(15).toQFont();
    for (const Key& k : keys()) {
        const bool isReturn = k.name == QLatin1String(kReturn);
        const bool isDelete = k.name == QLatin1String(kDelete);
        // Return is blue, delete is grey and the rest are white. A pressed key is drawn with
        // darker(125), which divides its brightness by 1.25.
        QColor face = isReturn ? QColor(0, 122, 255) : isDelete ? QColor(172, 179, 188) : QColor(Qt::white);
        if (k.name == _pressed)
            face = face.darker(125);
        p.setPen(Qt::NoPen);
        // A grey copy one point lower is drawn first and shows as a shadow under each key.
        p.setBrush(QColor(136, 138, 142));
        p.drawRoundedRect(k.frame.translated(0, 1), 5, 5);
        p.setBrush(face);
        p.drawRoundedRect(k.frame, 5, 5);
        // The shapes above use no pen, so the text colour is set here before the labels are drawn.
        p.setPen(isReturn ? Qt::white : Qt::black);
        if (isReturn) {
            p.setFont(named);
            p.drawText(k.frame, Qt::AlignCenter, Keyboard::returnKeyTitle(Keyboard::instance()->returnKeyType()));
        } else if (isDelete) {
            drawDeleteGlyph(p, k.frame);
        } else if (k.name == QLatin1String(kSpace)) {
            p.setFont(named);
            p.drawText(k.frame, Qt::AlignCenter, QStringLiteral("空格"));
        } else {
            p.setFont(letters);
            p.drawText(k.frame, Qt::AlignCenter, k.name);
        }
    }
}
