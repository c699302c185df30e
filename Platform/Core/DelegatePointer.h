#pragma once

#include <QObject>
#include <QPointer>

// A delegate or listener slot. When the delegate is also a QObject, the slot empties itself
// as the object goes away, so a service never calls into a destroyed screen; a delegate that
// is not a QObject must clear the slot itself before it goes away.
template <class T>
class DelegatePointer {
public:
    DelegatePointer() = default;
    DelegatePointer(T* delegate) { *this = delegate; }  // NOLINT: used like a plain pointer

    DelegatePointer& operator=(T* delegate)
    {
        _raw = delegate;
        _guard = dynamic_cast<QObject*>(delegate);
        _guarded = !_guard.isNull();
        return *this;
    }

    T* get() const { return _guarded && _guard.isNull() ? nullptr : _raw; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* _raw = nullptr;
    QPointer<QObject> _guard;
    bool _guarded = false;
};
