#pragma once

#include <QObject>
#include <QPointer>

// A delegate or data source held by a view. When the object behind the interface is also a
// QObject reachable from it (a screen that inherits the interface publicly), the reference
// empties itself when that object is destroyed, so a view never calls a delegate that is gone.
// An interface inherited privately cannot be traced back to its QObject: it is then held
// plainly, which is safe for views inside the screen's own view tree (they go with it) but not
// for alerts and sheets that may outlive their screen; screens inherit those publicly.
template <class T>
class DelegateRef {
public:
    DelegateRef() = default;
    DelegateRef(T* pointer) { *this = pointer; }  // NOLINT: implicit on purpose
    DelegateRef& operator=(T* pointer)
    {
        _pointer = pointer;
        _guard = pointer ? dynamic_cast<QObject*>(pointer) : nullptr;
        _guarded = !_guard.isNull();
        return *this;
    }
    T* get() const { return (_guarded && _guard.isNull()) ? nullptr : _pointer; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* _pointer = nullptr;
    QPointer<QObject> _guard;
    bool _guarded = false;
};
