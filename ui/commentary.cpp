#include "commentary.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

Commentary::Commentary(QObject *parent) : QObject(parent) {}

void Commentary::play()
{
    // Without a sound output there is nothing to do; trying anyway would only
    // repeat Qt's warning on every click.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;
    if (!m_effect) {
        m_effect = new QSoundEffect(this);
        m_effect->setSource(QUrl(QStringLiteral("qrc:/AUDIO1.wav")));
    }
    // QSoundEffect restarts from the beginning when already playing.
    m_effect->play();
}

void Commentary::stop()
{
    if (m_effect)
        m_effect->stop();
}
