#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <memory>

#include "Platform/Media/SystemSounds.h"

class SoundPlayer;

// Sounds made from the app's resources play through Qt Multimedia (a module loaded with the
// first sound). A desktop cannot vibrate and has no set of the phone's own sounds, so those are
// only counted; so is a sound when the player module cannot be loaded.
class DesktopSystemSounds : public QObject, public SystemSounds {
public:
    DesktopSystemSounds();
    ~DesktopSystemSounds() override;

    void playSystemSound(SystemSoundID sound) override;
    void playAlertSound(SystemSoundID sound) override;
    SystemSoundID createSystemSoundWithResource(const QString& name, const QString& type) override;

    int vibrationCount() const { return _vibrations; }
    QList<SystemSoundID> unplayable() const { return _unplayable; }  // built-in sounds asked for

private:
    QHash<QString, SystemSoundID> _idsByPath;
    QHash<SystemSoundID, QString> _paths;
    QHash<SystemSoundID, std::shared_ptr<SoundPlayer>> _players;
    SystemSoundID _nextId = 100000;  // far above the phone's own sound numbers
    int _vibrations = 0;
    QList<SystemSoundID> _unplayable;
};
