#include "Platform/Media/DesktopSystemSounds.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "Platform/Core/AppResources.h"

DesktopSystemSounds::DesktopSystemSounds() = default;

DesktopSystemSounds::~DesktopSystemSounds()
{
    for (const Player& p : std::as_const(_players))
        p.player->stop();
}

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
    Player& p = _players[sound];
    if (!p.player) {
        p.player = new QMediaPlayer(this);
        p.output = new QAudioOutput(this);
        p.player->setAudioOutput(p.output);
        p.player->setSource(QUrl::fromLocalFile(path));
    }
    p.player->stop();  // a repeated reminder starts the sound again instead of overlapping
    p.player->play();
}

void DesktopSystemSounds::playAlertSound(SystemSoundID sound)
{
    playSystemSound(sound);
}

SystemSoundID DesktopSystemSounds::createSystemSoundWithResource(const QString& name, const QString& type)
{
    const QString path = AppResources::pathForResource(name, type);
    if (path.isEmpty())
        return 0;
    if (const SystemSoundID known = _idsByPath.value(path))
        return known;
    const SystemSoundID id = _nextId++;
    _idsByPath.insert(path, id);
    _paths.insert(id, path);
    return id;
}
