// The sound plugin: plays the commentary through Qt Multimedia.

#include "ui/sound/player_plugin.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QMediaDevices>
#include <QObject>

namespace {

// The commentary as the resource holds it: a RIFF/WAVE file of 16-bit PCM.
struct Wave
{
    QAudioFormat format;
    QByteArray samples;
};

Wave readWave(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    const auto number = [&](qsizetype at, int size) {
        quint32 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | quint8(data.at(at + i));
        return value;
    };
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return {};
    Wave wave;
    for (qsizetype chunk = 12; chunk + 8 <= data.size();) {
        const QByteArray tag = data.mid(chunk, 4);
        const qsizetype size = number(chunk + 4, 4);
        const qsizetype body = chunk + 8;
        if (body + size > data.size())
            return {};
        if (tag == "fmt " && size >= 16 && number(body, 2) == 1 && number(body + 14, 2) == 16) {
            wave.format.setSampleFormat(QAudioFormat::Int16);
            wave.format.setChannelCount(int(number(body + 2, 2)));
            wave.format.setSampleRate(int(number(body + 4, 4)));
        } else if (tag == "data") {
            wave.samples = data.mid(body, size);
        }
        chunk = body + size + size % 2;
    }
    return wave.format.isValid() ? wave : Wave{};
}

// Plays the commentary through an audio output of its own for every play:
// a new play or a stop closes the old output, which silences it at once,
// and nothing of it is played again. An output that has played to the end
// stays open, silent, until then. Every output is closed when the player
// goes, those waiting to be deleted too.
class SinkPlayer final : public CommentaryPlayer
{
public:
    SinkPlayer() = default;
    SinkPlayer(const SinkPlayer &) = delete;
    SinkPlayer &operator=(const SinkPlayer &) = delete;
    ~SinkPlayer() override = default;

    void play() override
    {
        // Without a sound output there is nothing to do; trying anyway would
        // only repeat Qt's warning on every click.
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull())
            return;
        if (!m_wave.format.isValid())
            m_wave = readWave(QStringLiteral(":/AUDIO1.wav"));
        stop();
        if (!m_wave.format.isValid())
            return;
        m_sink = new QAudioSink(device, m_wave.format, &m_outputs);
        // The output holds a second of the commentary ahead, so that a busy
        // machine that keeps the program from refilling it does not break the
        // speech up; closing it drops what it holds.
        m_sink->setBufferSize(m_wave.format.bytesForDuration(1'000'000));
        auto *const source = new QBuffer(&m_wave.samples, m_sink);
        source->open(QIODevice::ReadOnly);
        m_sink->start(source);
    }

    void stop() override
    {
        if (!m_sink)
            return;
        // Suspending it silences it at once. It is closed and deleted from
        // the event loop, not inside the click: Qt's sound server output
        // waits there for what it holds to play out, and runs the event loop
        // while it is destroyed.
        m_sink->suspend();
        m_sink->deleteLater();
        m_sink = nullptr;
    }

private:
    // Read on the first play that finds a sound output. The outputs read
    // from it, so it goes after them.
    Wave m_wave;
    // The parent of every output not yet deleted.
    QObject m_outputs;
    // The output of the last play, with the buffer it reads from as its
    // child, until stopped.
    QAudioSink *m_sink = nullptr;
};

} // namespace

class SoundPlugin : public QObject, public CommentaryPlayerFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CommentaryPlayerFactory_iid)
    Q_INTERFACES(CommentaryPlayerFactory)

public:
    std::unique_ptr<CommentaryPlayer> createPlayer() const override { return std::make_unique<SinkPlayer>(); }
};

#include "sound_plugin.moc"
