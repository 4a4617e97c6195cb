#pragma once

#include <QObject>

class QSoundEffect;

// Plays the spoken commentary carried in the program's resources
// (qrc:/AUDIO1.wav) in the background. A new play() cuts off a commentary
// still playing and starts it again from the beginning, so two never
// overlap; stop() silences it. Without a sound device or sound server
// both do nothing visible.
class Commentary : public QObject
{
    Q_OBJECT

public:
    explicit Commentary(QObject *parent = nullptr);

    void play();
    void stop();

private:
    // Created on the first play(): opening the audio output at start-up
    // would slow the program down and is not needed unless the user asks.
    QSoundEffect *m_effect = nullptr;
};
