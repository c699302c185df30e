#pragma once

#include <QList>
#include <QStringList>

#include "Platform/Media/SystemSounds.h"

// Records the sounds the app plays. Every resource exists; its sound ids start at 100000.
class FakeSystemSounds : public SystemSounds {
public:
    void playSystemSound(SystemSoundID sound) override { played.append(sound); }
    void playAlertSound(SystemSoundID sound) override { played.append(sound); }
    SystemSoundID createSystemSoundWithResource(const QString& name, const QString& type) override
    {
        created.append(type.isEmpty() ? name : name + QLatin1Char('.') + type);
        return SystemSoundID(100000 + created.size() - 1);
    }

    int vibrations() const { return int(played.count(kSystemSoundVibrate)); }

    QList<SystemSoundID> played;
    QStringList created;
};
