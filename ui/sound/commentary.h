#pragma once

#include <QObject>
#include <memory>

class CommentaryPlayer;

// Plays the spoken commentary carried in the program's resources
// (qrc:/AUDIO1.wav) in the background. A new play() cuts off a commentary
// still playing and starts it again from the beginning, so two never
// overlap; stop() silences it. Without a sound device or sound server, or
// without the sound plugin, both do nothing visible.
class Commentary : public QObject
{
    Q_OBJECT

public:
    explicit Commentary(QObject *parent = nullptr);
    ~Commentary() override;

    void play();
    void stop();

private:
    // The sound system is loaded, as a plugin, on the first play(): loading
    // it at start-up would slow every start down for a sound the user may
    // never ask for.
    bool m_pluginTried = false;
    std::unique_ptr<CommentaryPlayer> m_player;
};
