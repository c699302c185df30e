/*
 * Plays sounds from the app's resources through a SoundPlayer made by a factory loaded from a
 * module. createSystemSoundWithResource() gives each resource path one id, counting up from
 * 100000. playSystemSound() builds one player per id on first use and reuses it afterwards.
 * Vibrate requests are counted, and ids with no known path or no loadable factory are listed as
 * unplayable.
 */
#include "Platform/Media/DesktopSystemSounds.h"

#include "Platform/Core/AppModule.h"
#include "Platform/Core/AppResources.h"
#include "Platform/Media/detail/SoundPlayer.h"

namespace {

SoundPlayerFactory playerFactory()
{
    // Resolved once per process, so a failed load stays a null factory and is not retried.
    static const auto factory = reinterpret_cast<SoundPlayerFactory>(
        AppModule::entry(QStringLiteral(APP_SOUND_PLAYER_MODULE_NAME), QStringLiteral(APP_SOUND_PLAYER_MODULE),
                         APP_SOUND_PLAYER_FACTORY));
    return factory;
}

}  // namespace

DesktopSystemSounds::DesktopSystemSounds() = default;

DesktopSystemSounds::~DesktopSystemSounds() = default;

void DesktopSystemSounds::playSystemSound(SystemSoundID sound)
{
    if (sound == kSystemSoundVibrate) {
        ++_vibrations;
        return;
    }
    const QString path = _paths.value(sound);
    if (path.isEmpty()) {
        _unplayable.append(sound);
        return;
    }
    auto player = _players.find(sound);
    if (player == _players.end()) {
        const SoundPlayerFactory factory = playerFactory();
        if (!factory) {
            _unplayable.append(sound);
            return;
        }
        player = _players.insert(sound, std::shared_ptr<SoundPlayer>(factory(path)));
    }
    (*player)->playFromStart();  // a repeated reminder starts the sound again instead of overlapping
}

void DesktopSystemSounds::playAlertSound(SystemSoundID sound)
{
    playSystemSound(sound);
}

SystemSoundID DesktopSystemSounds::createSystemSoundWithResource(const QString& name, const QString& type)
{
    const QString path = AppResources::pathForResource(name, type);
    // An unresolved resource gets 0, an id this class never assigns.
    if (path.isEmpty())
        return 0;
    // The same path always yields the same id, so asking twice for one resource shares one id and
    // one player.
    if (const SystemSoundID known = _idsByPath.value(path))
        return known;
    const SystemSoundID id = _nextId++;
    _idsByPath.insert(path, id);
    _paths.insert(id, path);
    return id;
}
