#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>

class View;

// What an accessibility element is, for a screen reader (bit flags, as the phone has them).
enum AccessibilityTrait : unsigned {
    AccessibilityTraitNone = 0,
    AccessibilityTraitButton = 1u << 0,
    AccessibilityTraitLink = 1u << 1,
    AccessibilityTraitImage = 1u << 2,
    AccessibilityTraitSelected = 1u << 3,
    AccessibilityTraitStaticText = 1u << 4,
    AccessibilityTraitHeader = 1u << 5,
    AccessibilityTraitSearchField = 1u << 6,
    AccessibilityTraitNotEnabled = 1u << 7,
    AccessibilityTraitAdjustable = 1u << 8,
    AccessibilityTraitUpdatesFrequently = 1u << 9,
};

// An element that is not a view of its own: a part of what one view draws (a key of the drawn
// keyboard). Its container lists it (View::accessibilityCustomElements) and owns it.
class AccessibilityElement : public QObject {
    Q_OBJECT
public:
    explicit AccessibilityElement(View* container);

    View* container() const;
    QString label() const { return _label; }
    void setLabel(const QString& label) { _label = label; }
    QString value() const { return _value; }
    void setValue(const QString& value) { _value = value; }
    QString hint() const { return _hint; }
    void setHint(const QString& hint) { _hint = hint; }
    unsigned traits() const { return _traits; }
    void setTraits(unsigned traits) { _traits = traits; }
    // Where it is drawn, in its container's coordinates.
    QRectF frame() const { return _frame; }
    void setFrame(const QRectF& frame) { _frame = frame; }
    // Its press: by default a tap at the centre of its frame, which its container handles as any
    // tap; `action` replaces that.
    void setActivateAction(const std::function<bool()>& action) { _activate = action; }
    bool activate();

private:
    QPointer<View> _container;
    QString _label;
    QString _value;
    QString _hint;
    unsigned _traits = AccessibilityTraitNone;
    QRectF _frame;
    std::function<bool()> _activate;
};

namespace Accessibility {

// Whether a screen reader (an assistive client of the accessibility bus) listens now. Nothing
// is computed for it while none does.
bool isActive();

// The words said for a picture wherever it stands alone (an icon-only button), from the app's
// table of picture names ("picture_names.json" in its resources). A picture without an
// entry has none.
QString pictureName(const QString& imageName);

// The text a view shows changed while shown: a screen reader that reads it hears it again.
void postValueChanged(View* view);
// A view that stands over the screen until answered (an alert) appeared: read it at once.
void postAlertShown(View* view);

}  // namespace Accessibility
