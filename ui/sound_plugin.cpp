// The sound plugin: plays the commentary through Qt Multimedia.

#include "ui/commentary_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>
#include <QSoundEffect>
#include <QUrl>

namespace {

class SoundEffectPlayer final : public CommentaryPlayer
{
public:
    void play() override
    {
        // Without a sound output there is nothing to do; trying anyway would
        // only repeat Qt's warning on every click.
        if (QMediaDevices::defaultAudioOutput().isNull())
            return;
        if (!m_effect) {
            m_effect = std::make_unique<QSoundEffect>();
            m_effect->setSource(QUrl(QStringLiteral("qrc:/AUDIO1.wav")));
        }
        // QSoundEffect restarts from the beginning when already playing.
        m_effect->play();
    }

    void stop() override
    {
        if (m_effect)
            m_effect->stop();
    }

private:
    // Opened with the first play that finds a sound output.
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace

class SoundPlugin : public QObject, public CommentaryPlayerFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CommentaryPlayerFactory_iid)
    Q_INTERFACES(CommentaryPlayerFactory)

public:
    std::unique_ptr<CommentaryPlayer> createPlayer() const override
    {
        return std::make_unique<SoundEffectPlayer>();
    }
};

#include "sound_plugin.moc"
