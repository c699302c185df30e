#pragma once

#include <atomic>
#include <memory>
#include <mutex>

// The process-wide instance of a platform service: the real implementation, made on first use,
// unless a test has put a fake in its place. The real instance is never destroyed: services
// are asked for until the very end of the process, after static destructors have begun.
template <class T>
class ServiceSlot {
public:
    using Maker = std::unique_ptr<T> (*)();

    explicit ServiceSlot(Maker makeReal) : _makeReal(makeReal) {}

    T& get()
    {
        if (T* replacement = _replacement.load(std::memory_order_acquire))
            return *replacement;
        std::call_once(_once, [this] { _real = _makeReal().release(); });
        return *_real;
    }

    // nullptr goes back to the real implementation. The replacement is not owned.
    void replace(T* replacement) { _replacement.store(replacement, std::memory_order_release); }

private:
    Maker _makeReal;
    std::atomic<T*> _replacement{nullptr};
    std::once_flag _once;
    T* _real = nullptr;
};

// Puts a fake in place of a service for one scope: ScopedService<Pasteboard> use(fake);
// T must have static setShared(T*).
template <class T>
class ScopedService {
public:
    explicit ScopedService(T& replacement) { T::setShared(&replacement); }
    ~ScopedService() { T::setShared(nullptr); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;
};
