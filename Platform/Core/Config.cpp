/*
 * Loads the [app] group of an INI settings file into a key-value map, keeps one process-wide copy
 * that is loaded on first use under a mutex, and fills empty values from built-in defaults.
 */
#include "Platform/Core/Config.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <optional>

#include "Platform/Core/AppPaths.h"

namespace {
const QString kGroup = QStringLiteral("app");

// Settings that have a value of the app's own where the file names none or leaves it empty.
struct Default {
    const char* key;
    const char* value;
};
constexpr Default kDefaults[] = {
    {Config::kWebSite, Config::kDefaultWebSite},
};

QMutex& configMutex()
{
    static QMutex mutex;
    return mutex;
}
std::optional<Config>& sharedSlot()
{
    static std::optional<Config> slot;
    return slot;
}
}  // namespace

Config Config::shared()
{
    QMutexLocker lock(&configMutex());
    auto& slot = sharedSlot();
    if (!slot)
        slot = fromFile(AppPaths::configFile());
    // Answers a copy, so later setShared calls do not change configs already handed out.
    return *slot;
}

void Config::setShared(const Config& config)
{
    QMutexLocker lock(&configMutex());
    sharedSlot() = config;
}

Config Config::fromFile(const QString& path)
{
    Config config;
    // A missing file gives an empty config, so every key answers its default or empty text.
    if (!QFileInfo::exists(path))
        return config;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(kGroup);
    for (const QString& key : file.childKeys())
        config._values.insert(key, file.value(key).toString());
    file.endGroup();
    return config;
}

QString Config::value(const char* key) const
{
    const QString found = _values.value(QString::fromLatin1(key));
    // A key that is present with empty text falls back to its default just as an absent key does.
    if (found.isEmpty()) {
        for (const Default& fallback : kDefaults)
            if (qstrcmp(key, fallback.key) == 0)
                return QString::fromUtf8(fallback.value);
    }
    return found;
}

int Config::port(const char* key, int fallback) const
{
    bool ok = false;
    const int p = value(key).toInt(&ok);
    // For example "8080" gives 8080, while "0", "70000" or "abc" give the fallback.
    return ok && p > 0 && p < 65536 ? p : fallback;
}

bool Config::has(const char* key) const
{
    // Reports only keys that were loaded or set, not built-in defaults, even when their text is
    // empty.
    return _values.contains(QString::fromLatin1(key));
}

void Config::set(const char* key, const QString& value)
{
    _values.insert(QString::fromLatin1(key), value);
}

bool Config::writeTo(const QString& path) const
{
    QSettings file(path, QSettings::IniFormat);
    // Clearing first drops every other group, and any key not in this config, from the file.
    file.clear();
    file.beginGroup(kGroup);
    for (auto it = _values.cbegin(); it != _values.cend(); ++it)
        file.setValue(it.key(), it.value());
    file.endGroup();
    file.sync();
    return file.status() == QSettings::NoError;
}
