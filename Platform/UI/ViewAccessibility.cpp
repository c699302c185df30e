// The accessibility element of every view: its words, its kind and its press.

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

#include "Platform/Core/AppResources.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/TouchLabel.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"
#include "Platform/UI/detail/AccessibilitySettings.h"
#include "Platform/UI/detail/AccessibleTree.h"
#include "Platform/UI/detail/TouchDispatcher.h"

namespace {

// Creates the settings block on the first write only. A view never given words of its own keeps
// `_accessibility` null, and every getter then falls back to the default for its kind; each setter
// goes through here.
View::AccessibilitySettings& settingsOf(std::unique_ptr<View::AccessibilitySettings>& settings)
{
    if (!settings)
        settings = std::make_unique<View::AccessibilitySettings>();
    return *settings;
}

}  // namespace

// An explicit `setIsAccessibilityElement` wins over the default. The optional itself is checked,
// not just the pointer, because setting only a label or hint creates the settings but leaves
// `element` unset.
bool View::isAccessibilityElement() const
{
    if (_accessibility && _accessibility->element)
        return *_accessibility->element;
    return defaultIsAccessibilityElement();
}

void View::setIsAccessibilityElement(bool element)
{
    settingsOf(_accessibility).element = element;
}

QString View::accessibilityLabel() const
{
    if (_accessibility && _accessibility->label)
        return *_accessibility->label;
    return defaultAccessibilityLabel();
}

// Posts a change only when the stored label really differs. An unset optional never equals a
// QString, so the first set always posts, even of an empty string.
void View::setAccessibilityLabel(const QString& label)
{
    auto& settings = settingsOf(_accessibility);
    if (settings.label == label)
        return;
    settings.label = label;
    accessibilityTextDidChange();
}

QString View::accessibilityValue() const
{
    if (_accessibility && _accessibility->value)
        return *_accessibility->value;
    return defaultAccessibilityValue();
}

void View::setAccessibilityValue(const QString& value)
{
    auto& settings = settingsOf(_accessibility);
    if (settings.value == value)
        return;
    settings.value = value;
    accessibilityTextDidChange();
}

// The hint has no default per kind; with no settings it is an empty string.
QString View::accessibilityHint() const
{
    return _accessibility ? _accessibility->hint : QString();
}

void View::setAccessibilityHint(const QString& hint)
{
    settingsOf(_accessibility).hint = hint;
}

unsigned View::accessibilityTraits() const
{
    if (_accessibility && _accessibility->traits)
        return *_accessibility->traits;
    return defaultAccessibilityTraits();
}

void View::setAccessibilityTraits(unsigned traits)
{
    settingsOf(_accessibility).traits = traits;
}

// Reads only this view's own flag, which is false when no settings were ever made.
bool View::accessibilityElementsHidden() const
{
    return _accessibility && _accessibility->hidden;
}

void View::setAccessibilityElementsHidden(bool hidden)
{
    settingsOf(_accessibility).hidden = hidden;
}

bool View::defaultIsAccessibilityElement() const
{
    return AccessibleTree::hasTapOfItsOwn(this);
}

QString View::defaultAccessibilityLabel() const
{
    return AccessibleTree::textsInside(this);
}

// Calls the virtual default, not `isAccessibilityElement`, so an explicit
// `setIsAccessibilityElement(true)` alone does not give the Button trait.
unsigned View::defaultAccessibilityTraits() const
{
    return defaultIsAccessibilityElement() ? AccessibilityTraitButton : AccessibilityTraitNone;
}

void View::accessibilityTextDidChange()
{
    // Posts only while a screen reader is active, so the text setters cost nothing more otherwise.
    if (Accessibility::isActive())
        Accessibility::postValueChanged(this);
}

bool View::accessibilityActivate()
{
    Window* w = window();
    // Refuses when the view is in no window or is not shown. Otherwise it replays a tap at the
    // activation point through the dispatcher that real touches use; the final false marks a plain
    // tap, as opposed to the true of `accessibilityShowMenu`.
    if (!w || !AccessibleTree::isShown(this))
        return false;
    return TouchDispatcher::instance().tapOn(w, this, accessibilityActivationPoint(), false);
}

QPointF View::accessibilityActivationPoint() const
{
    return AccessibleTree::activationPoint(this);
}

bool View::hasAccessibilityMenu() const
{
    // Walks from this view up through every superview, so a long-press recognizer on any ancestor
    // counts. Disabled recognizers and recognizers of other kinds are skipped.
    for (const View* v = this; v; v = v->superview())
        for (GestureRecognizer* r : v->gestureRecognizers())
            if (r->isEnabled() && qobject_cast<LongPressGestureRecognizer*>(r))
                return true;
    return false;
}

bool View::accessibilityShowMenu()
{
    Window* w = window();
    // The same replayed tap as `accessibilityActivate`, with the last argument true. It is also
    // refused when no enabled long-press recognizer sits on the view or an ancestor.
    if (!w || !hasAccessibilityMenu() || !AccessibleTree::isShown(this))
        return false;
    return TouchDispatcher::instance().tapOn(w, this, accessibilityActivationPoint(), true);
}

// ---- the defaults of each kind of view, as the phone gives them

bool Label::defaultIsAccessibilityElement() const
{
    // A label holding only whitespace is not an element unless it takes taps of its own.
    return !_text.string().trimmed().isEmpty() || View::defaultIsAccessibilityElement();
}

QString Label::defaultAccessibilityLabel() const
{
    return _text.string().simplified();
}

unsigned Label::defaultAccessibilityTraits() const
{
    // Uses the base View default (a tap of its own), not Label's. Text alone gives StaticText,
    // while a label that takes taps is a Button.
    return View::defaultIsAccessibilityElement() ? unsigned(AccessibilityTraitButton)
                                                 : unsigned(AccessibilityTraitStaticText);
}

unsigned TouchLabel::defaultAccessibilityTraits() const
{
    // Always a Button, whether or not the view has a recognizer.
    return AccessibilityTraitButton;
}

bool Control::defaultIsAccessibilityElement() const
{
    return true;
}

unsigned Control::defaultAccessibilityTraits() const
{
    // Starts from Button and adds flags. For example, a selected, disabled control gives Button |
    // Selected | NotEnabled.
    unsigned traits = AccessibilityTraitButton;
    if (_selected)
        traits |= AccessibilityTraitSelected;
    if (!_enabled)
        traits |= AccessibilityTraitNotEnabled;
    return traits;
}

bool Button::defaultIsAccessibilityElement() const
{
    return true;
}

QString Button::defaultAccessibilityLabel() const
{
    // Its title; else the name of its picture (an icon-only button).
    const QString title = currentTitle().simplified();
    if (!title.isEmpty())
        return title;
    const QString picture = Accessibility::pictureName(currentImage().name());
    // With no title and no name for the foreground image, it tries the background image's name;
    // the result may still be empty.
    return picture.isEmpty() ? Accessibility::pictureName(currentBackgroundImage().name()) : picture;
}

unsigned Button::defaultAccessibilityTraits() const
{
    return Control::defaultAccessibilityTraits();
}

QString Switch::defaultAccessibilityLabel() const
{
    return AccessibleTree::wordsBeside(this);
}

QString Switch::defaultAccessibilityValue() const
{
    // The on/off state goes in the value, apart from the label, which comes from the words beside
    // the switch.
    return isOn() ? QStringLiteral("开") : QStringLiteral("关");
}

QString TextField::defaultAccessibilityLabel() const
{
    // Its text; empty, its placeholder, or else the words on its line before it.
    const QString shown = text();
    if (!shown.isEmpty())
        return shown;
    return placeholder().isEmpty() ? AccessibleTree::wordsBeside(this) : placeholder();
}

QString PageControl::defaultAccessibilityLabel() const
{
    return QStringLiteral("页面");
}

QString PageControl::defaultAccessibilityValue() const
{
    // `currentPage` counts from zero, hence the +1. For example, index 2 of 5 pages fills the
    // placeholders with 3 and 5.
    return QStringLiteral("第%1页，共%2页").arg(currentPage() + 1).arg(numberOfPages());
}

unsigned PageControl::defaultAccessibilityTraits() const
{
    // The Control traits plus Adjustable.
    return Control::defaultAccessibilityTraits() | AccessibilityTraitAdjustable;
}

unsigned TextField::defaultAccessibilityTraits() const
{
    // An enabled field has no traits at all; a disabled one has only NotEnabled.
    return isEnabled() ? AccessibilityTraitNone : AccessibilityTraitNotEnabled;
}

bool TextView::defaultIsAccessibilityElement() const
{
    // An editable text view is an element even while empty; a read-only one is an element only
    // while it holds visible text.
    return isEditable() || !text().trimmed().isEmpty();
}

QString TextView::defaultAccessibilityLabel() const
{
    return text();
}

unsigned TextView::defaultAccessibilityTraits() const
{
    return isEditable() ? AccessibilityTraitNone : AccessibilityTraitStaticText;
}

unsigned TableViewCell::defaultAccessibilityTraits() const
{
    // Only Selected or nothing. The label stays View's default, the texts inside the cell.
    return isSelected() ? AccessibilityTraitSelected : AccessibilityTraitNone;
}

unsigned CollectionViewCell::defaultAccessibilityTraits() const
{
    return isSelected() ? AccessibilityTraitSelected : AccessibilityTraitNone;
}

bool ImageView::defaultIsAccessibilityElement() const
{
    // A named picture or a tap of its own makes it an element. An unnamed image without taps is
    // left out.
    return !defaultAccessibilityLabel().isEmpty() || View::defaultIsAccessibilityElement();
}

QString ImageView::defaultAccessibilityLabel() const
{
    // Its picture's name; a picture that takes taps and has no name is named, as any view that
    // takes taps, by the texts on it.
    const QString picture = Accessibility::pictureName(currentImage().name());
    // `&&` binds tighter than `?:`. The texts-inside fallback is used only when the picture has no
    // name and the view takes taps; otherwise the picture name, possibly empty, is returned.
    return picture.isEmpty() && View::defaultIsAccessibilityElement() ? View::defaultAccessibilityLabel() : picture;
}

unsigned ImageView::defaultAccessibilityTraits() const
{
    return View::defaultIsAccessibilityElement() ? AccessibilityTraitButton : AccessibilityTraitImage;
}

bool ActivityIndicator::defaultIsAccessibilityElement() const
{
    // The indicator is read only while it is animating.
    return isAnimating();
}

QString ActivityIndicator::defaultAccessibilityLabel() const
{
    return QStringLiteral("正在加载");
}

unsigned ActivityIndicator::defaultAccessibilityTraits() const
{
    return AccessibilityTraitStaticText | AccessibilityTraitUpdatesFrequently;
}

// ---- elements that are parts of a view

AccessibilityElement::AccessibilityElement(View* container) : QObject(container), _container(container) {}

View* AccessibilityElement::container() const
{
    return _container.data();
}

bool AccessibilityElement::activate()
{
    // A custom activation callback, when set, replaces the tap entirely. Otherwise the element
    // taps the centre of its frame, converted from the container's coordinates to the window's.
    if (_activate)
        return _activate();
    // `_container` is a guarded pointer. A null container or one in no window gives false.
    View* view = _container.data();
    Window* w = view ? view->window() : nullptr;
    if (!w || !AccessibleTree::isShown(view))
        return false;
    return TouchDispatcher::instance().tapOn(w, view, view->convertPointToView(_frame.center(), nullptr), false);
}

// ---- picture names

namespace {
QHash<QString, QString> readPictureNames()
{
    QHash<QString, QString> names;
    QFile file(AppResources::pathForResource(QStringLiteral("picture_names"), QStringLiteral("json")));
    // A missing or unopenable file gives an empty table, so every picture goes unnamed. Invalid
    // JSON also yields an empty object, and entries whose value is not a string are dropped.
    if (!file.open(QIODevice::ReadOnly))
        return names;
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        if (it->isString())
            names.insert(it.key(), it->toString());
    return names;
}
}  // namespace

QString Accessibility::pictureName(const QString& imageName)
{
    // A function-local static: the file is read once, on the first call, and never again. An empty
    // image name skips the lookup, and an unknown name also gives an empty string through
    // `value()`.
    static const QHash<QString, QString> names = readPictureNames();
    return imageName.isEmpty() ? QString() : names.value(imageName);
}
