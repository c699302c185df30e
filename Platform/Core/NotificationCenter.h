#pragma once

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

// One named notification as observers receive it.
struct Notification {
    QString name;
    QPointer<QObject> object;  // the sender, when the poster named one
    QVariantMap userInfo;
};

// Named notifications inside the process ("caller" after the URL scheme names the calling
// app). Observers are QObjects: an observer that goes away is forgotten on its own, so a
// notification never reaches a destroyed screen. Posting calls the observers at once, on the
// posting thread, in the order they were added.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    void addObserver(QObject* observer, const QString& name, Handler handler);
    // Every registration of `observer`, or only those for `name`.
    void removeObserver(QObject* observer);
    void removeObserver(QObject* observer, const QString& name);

    void postNotificationName(const QString& name, QObject* object = nullptr,
                              const QVariantMap& userInfo = QVariantMap());

    // Observers still registered for `name` (gone ones not counted).
    int observerCount(const QString& name) const;

private:
    struct Entry {
        quint64 id = 0;
        QPointer<QObject> observer;
        QString name;
        Handler handler;
    };

    void pruneLocked();
    bool isStillRegistered(quint64 id) const;

    mutable QMutex _mutex;
    QList<Entry> _entries;
    quint64 _nextId = 1;
};
