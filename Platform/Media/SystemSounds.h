#pragma once

#include <QString>

using SystemSoundID = quint32;

// Short sounds: the phone's own (1002, the alert the boarding reminder uses), vibration (4095)
// and the app's alert sound made from a resource ("tolvo", type "mp3"). Main thread only.
class SystemSounds {
public:
    static constexpr SystemSoundID kSystemSoundVibrate = 4095;

    static SystemSounds& shared();
    static void setShared(SystemSounds* replacement);  // nullptr: the desktop's again

    virtual ~SystemSounds() = default;

    virtual void playSystemSound(SystemSoundID sound) = 0;
    virtual void playAlertSound(SystemSoundID sound) = 0;
    // A sound made from the app's resource `name` (with `type`, or with the type already in the
    // name as in "tolvo.mp3"); 0 when there is no such resource.
    virtual SystemSoundID createSystemSoundWithResource(const QString& name, const QString& type) = 0;
};
