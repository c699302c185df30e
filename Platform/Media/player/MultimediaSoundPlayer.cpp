// Sounds through Qt Multimedia, behind the SoundPlayer seam. Built as a module of its own and
// loaded on the first sound; it links Qt Multimedia and nothing of the media layer.
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include "Platform/Media/detail/SoundPlayer.h"

namespace {

class MultimediaSoundPlayer : public SoundPlayer {
public:
    explicit MultimediaSoundPlayer(const QString& path)
    {
        _player.setAudioOutput(&_output);
        _player.setSource(QUrl::fromLocalFile(path));
    }
    ~MultimediaSoundPlayer() override { _player.stop(); }

    void playFromStart() override
    {
        _player.stop();  // a repeated reminder starts the sound again instead of overlapping
        _player.play();
    }
    void stop() override { _player.stop(); }

private:
    QAudioOutput _output;
    QMediaPlayer _player;
};

}  // namespace

extern "C" Q_DECL_EXPORT SoundPlayer* appCreateSoundPlayer(const QString& path)
{
    return new MultimediaSoundPlayer(path);
}
