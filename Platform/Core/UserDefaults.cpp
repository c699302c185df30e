/*
 * Stores the app's key-value state in one INI file through a single lazily made QSettings, shared
 * by every call and guarded by one process-wide mutex. Readers go through objectForKey and convert
 * its QVariant, so an absent key gives the type's zero value. Writers go through setObject, which
 * skips values the file already holds. reload syncs and drops the QSettings, so the next call
 * opens the file at whatever path AppPaths then reports.
 */
#include "Platform/Core/UserDefaults.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <memory>

#include "Platform/Core/AppPaths.h"

namespace {
// Static local, so it exists before the first caller; it is not recursive, so no locked method
// calls another method that locks.
QMutex& defaultsMutex()
{
    static QMutex mutex;
    return mutex;
}
// A value read back from the file is a text; a number, a flag or a text written as the same
// text is the same value.
bool sameStoredValue(const QVariant& stored, const QVariant& value)
{
    // Example: setInteger("n", 3) after a reload finds the QString "3"; the types differ, 3
    // becomes "3", and nothing is written. Doubles and other types fall to the default and are
    // written whenever the types differ.
    if (stored.typeId() == value.typeId())
        return stored == value;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
    case QMetaType::QString:
        return stored.typeId() == QMetaType::QString && stored.toString() == value.toString();
    default: return false;
    }
}

std::unique_ptr<QSettings>& settingsSlot()
{
    static std::unique_ptr<QSettings> slot;
    return slot;
}
}  // namespace

UserDefaults& UserDefaults::standard()
{
    static UserDefaults instance;
    return instance;
}

UserDefaults::UserDefaults() = default;
UserDefaults::~UserDefaults() = default;

QSettings* UserDefaults::settings() const
{
    auto& slot = settingsSlot();
    if (!slot)
        slot = std::make_unique<QSettings>(AppPaths::userDefaultsFile(), QSettings::IniFormat);
    return slot.get();
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&defaultsMutex());
    return settings()->value(key);
}

bool UserDefaults::hasKey(const QString& key) const
{
    QMutexLocker lock(&defaultsMutex());
    return settings()->contains(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    return v.isValid() ? v.toString() : QString();
}

int UserDefaults::integerForKey(const QString& key) const
{
    // An absent key, or text that is no integer such as "abc", gives 0.
    return objectForKey(key).toInt();
}

bool UserDefaults::boolForKey(const QString& key) const
{
    // Text read back converts to false when it is empty, "0" or "false", and to true otherwise.
    return objectForKey(key).toBool();
}

double UserDefaults::doubleForKey(const QString& key) const
{
    return objectForKey(key).toDouble();
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    return objectForKey(key).toByteArray();
}

QStringList UserDefaults::stringListForKey(const QString& key) const
{
    return objectForKey(key).toStringList();
}

void UserDefaults::setObject(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&defaultsMutex());
    QSettings* stored = settings();
    // Writing back the value the file already holds would make the next synchronize() rewrite
    // (and flush) the whole file; the launch does that for its layout version every time.
    if (stored->contains(key) && sameStoredValue(stored->value(key), value))
        return;
    stored->setValue(key, value);
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    setObject(key, value);
}
void UserDefaults::setInteger(const QString& key, int value)
{
    setObject(key, value);
}
void UserDefaults::setBool(const QString& key, bool value)
{
    setObject(key, value);
}
void UserDefaults::setDouble(const QString& key, double value)
{
    setObject(key, value);
}
void UserDefaults::setData(const QString& key, const QByteArray& value)
{
    setObject(key, value);
}
void UserDefaults::setStringList(const QString& key, const QStringList& value)
{
    setObject(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    QMutexLocker lock(&defaultsMutex());
    settings()->remove(key);
}

void UserDefaults::synchronize()
{
    QMutexLocker lock(&defaultsMutex());
    settings()->sync();
}

void UserDefaults::reload()
{
    QMutexLocker lock(&defaultsMutex());
    auto& slot = settingsSlot();
    // Pending writes are flushed before the old QSettings goes, so they are not lost; the next
    // settings() call makes a new one.
    if (slot)
        slot->sync();
    slot.reset();
}
