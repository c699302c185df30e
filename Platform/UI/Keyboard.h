#pragma once

#include <QMetaObject>
#include <QObject>
#include <QRectF>
#include <functional>

#include <QString>

// The label of the keyboard's return key while an input has the focus.
enum class ReturnKeyType { Default, Go, Search, Send, Next, Done };

struct KeyboardInfo {
    double height = 216;              // points
    double animationDuration = 0.25;  // seconds
    QRectF endFrame;                  // in window coordinates
};

// The on-screen keyboard. It shows (216 points at the bottom of the window) while a text input
// has the focus; observers hear will-show and will-hide with its height. Moving the focus from
// one input to another keeps it shown.
class Keyboard : public QObject {
    Q_OBJECT
public:
    static Keyboard* instance();
    static constexpr double kHeight = 216;

    bool isVisible() const { return _visible; }

    // Observers are dropped when `context` is destroyed.
    static QMetaObject::Connection addWillShowObserver(QObject* context,
                                                       const std::function<void(const KeyboardInfo&)>& observer);
    static QMetaObject::Connection addWillHideObserver(QObject* context,
                                                       const std::function<void(const KeyboardInfo&)>& observer);
    static void removeObserver(const QMetaObject::Connection& connection) { QObject::disconnect(connection); }

    // The label of the return key ("完成", "搜索"...), set by the input that takes the focus.
    ReturnKeyType returnKeyType() const { return _returnKeyType; }
    void setReturnKeyType(ReturnKeyType type);
    static QString returnKeyTitle(ReturnKeyType type);

    // For text inputs: one gained or lost the focus.
    void inputDidGainFocus();
    void inputDidLoseFocus();

signals:
    void keyboardWillShow(const KeyboardInfo& info);
    void keyboardWillHide(const KeyboardInfo& info);

private:
    Keyboard() = default;
    void settle();
    KeyboardInfo info() const;

    bool _visible = false;
    int _focused = 0;
    bool _settlePosted = false;
    ReturnKeyType _returnKeyType = ReturnKeyType::Default;
};
