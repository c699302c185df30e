#pragma once

#include <QMutex>
#include <functional>
#include <memory>

// How each map-kit service is made: the HTTP client by default, a fake while a test has put a
// factory in place.
template <class T>
class MapServiceFactory {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    static std::unique_ptr<T> make(const std::function<std::unique_ptr<T>()>& real)
    {
        Factory f;
        {
            QMutexLocker lock(&mutex());
            f = slot();
        }
        return f ? f() : real();
    }
    static void set(Factory factory)
    {
        QMutexLocker lock(&mutex());
        slot() = std::move(factory);
    }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static Factory& slot()
    {
        static Factory f;
        return f;
    }
};
