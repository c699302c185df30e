#pragma once

#include <QString>

// The seam between the app's sounds and Qt Multimedia, which lives in a library of its own that
// is loaded the first time a sound plays (so a run that plays none never loads it or the audio
// stack below it). Only this pure interface crosses it.

// One sound file, ready to play. Main thread only.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // From the start, also when it is playing already.
    virtual void playFromStart() = 0;
    virtual void stop() = 0;
};

// The player library's one entry point, looked up by this name.
#define APP_SOUND_PLAYER_FACTORY "appCreateSoundPlayer"
using SoundPlayerFactory = SoundPlayer* (*)(const QString& path);
