#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>

#include "Platform/UI/View.h"

class Window;

// The keyboard drawn at the bottom of the window while an input has the focus. Its keys type
// into the focused input as the desktop keyboard does: digits, letters, space, delete and the
// return key, which shows the focused input's return-key title. A touch on it leaves the focus
// where it is.
class KeyboardView : public View {
    Q_OBJECT
public:
    // What a key types: one character, or one of the named keys below.
    static constexpr const char* kDelete = "delete";
    static constexpr const char* kSpace = "space";
    static constexpr const char* kReturn = "return";

    KeyboardView();
    static void showIn(Window* window, bool shown);
    // Draws the return key's new label.
    static void refresh();
    // The keyboard shown now, if any.
    static KeyboardView* shown();
    // Where a key lies, in the keyboard's own coordinates (null when there is no such key).
    QRectF frameOfKey(const QString& key) const;

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;
    // Each key, named by what it types (its character, 删除, 空格, the return key's title).
    QList<AccessibilityElement*> accessibilityCustomElements() override;

protected:
    void drawContent(QPainter& painter) override;

private:
    struct Key {
        QString name;
        QRectF frame;
    };
    QList<Key> keys() const;
    QString keyAt(const QPointF& point) const;
    static void type(const QString& key);

    QString _pressed;
    QList<QPointer<AccessibilityElement>> _keyElements;
};
