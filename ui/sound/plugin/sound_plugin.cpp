// The sound plugin: plays the commentary through the PulseAudio client
// library, with a server connection of its own for every play, so that a
// sound server that was missing, or went away and came back, is found again
// on the next play.

#include "ui/sound/player_plugin.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <pulse/pulseaudio.h>
#include <utility>

namespace {

// The commentary as the resource holds it: a RIFF/WAVE file of 16-bit PCM.
struct Wave
{
    pa_sample_spec sampleFormat{};
    QByteArray samples;

    bool isValid() const { return pa_sample_spec_valid(&sampleFormat) != 0 && !samples.isEmpty(); }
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
            wave.sampleFormat.format = PA_SAMPLE_S16LE;
            wave.sampleFormat.channels = quint8(number(body + 2, 2));
            wave.sampleFormat.rate = number(body + 4, 4);
        } else if (tag == "data") {
            wave.samples = data.mid(body, size);
        }
        chunk = body + size + size % 2;
    }
    if (!wave.isValid())
        return {};
    // The server takes whole frames only.
    const auto frame = qsizetype(pa_frame_size(&wave.sampleFormat));
    wave.samples.truncate(wave.samples.size() / frame * frame);
    return wave;
}

// Said once in the process, the first time no sound server answers: the
// commentary is silent then, and a user who wonders why learns it, without
// a line on every click.
void reportNoServer(const pa_context *context)
{
    static std::atomic_flag reported;
    if (!reported.test_and_set())
        qWarning("prevodnik-teplot-sound: no sound server: %s", pa_strerror(pa_context_errno(context)));
}

struct MainloopFree
{
    void operator()(pa_threaded_mainloop *loop) const { pa_threaded_mainloop_free(loop); }
};
struct ContextUnref
{
    void operator()(pa_context *context) const { pa_context_unref(context); }
};
struct StreamUnref
{
    void operator()(pa_stream *stream) const { pa_stream_unref(stream); }
};

// One play of the commentary: its own connection to the sound server, made
// and fed on the client library's thread, so that the click neither waits
// for the server nor depends on the program's event loop to keep the sound
// going. It ends when it is destroyed; a playback that has played to the end
// stays connected, silent, until then.
class Playback
{
public:
    explicit Playback(Wave wave) : m_wave(std::move(wave)), m_loop(pa_threaded_mainloop_new())
    {
        if (!m_loop)
            return;
        pa_threaded_mainloop_set_name(m_loop.get(), "commentary");
        m_context.reset(pa_context_new(pa_threaded_mainloop_get_api(m_loop.get()),
                                       qUtf8Printable(QCoreApplication::applicationName())));
        if (!m_context || pa_threaded_mainloop_start(m_loop.get()) < 0) {
            m_context.reset();
            return;
        }
        const Lock lock(m_loop.get());
        pa_context_set_state_callback(m_context.get(), contextChanged, this);
        // Starting a sound server is not the program's business, and would
        // hold the click up while it starts.
        if (pa_context_connect(m_context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            reportNoServer(m_context.get());
    }

    Playback(const Playback &) = delete;
    Playback &operator=(const Playback &) = delete;

    // Closing the connection silences the commentary at once: the server
    // drops a departed client's stream with everything it holds of it, as a
    // flush would, and plays nothing more of it. Only the client library's
    // thread is waited for, which is never busy for long.
    ~Playback()
    {
        if (!m_context)
            return;
        {
            const Lock lock(m_loop.get());
            pa_context_set_state_callback(m_context.get(), nullptr, nullptr);
            if (m_stream) {
                pa_stream_set_write_callback(m_stream.get(), nullptr, nullptr);
                pa_stream_disconnect(m_stream.get());
            }
            pa_context_disconnect(m_context.get());
        }
        pa_threaded_mainloop_stop(m_loop.get());
    }

private:
    class Lock
    {
    public:
        explicit Lock(pa_threaded_mainloop *loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
        Lock(const Lock &) = delete;
        Lock &operator=(const Lock &) = delete;
        ~Lock() { pa_threaded_mainloop_unlock(m_loop); }

    private:
        pa_threaded_mainloop *const m_loop;
    };

    // On the client library's thread, as every callback below.
    static void contextChanged(pa_context *context, void *self)
    {
        auto *const playback = static_cast<Playback *>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            playback->startStream();
            break;
        case PA_CONTEXT_FAILED:
            // A server lost while playing is no news for the user; a play
            // that finds none is.
            if (!playback->m_stream)
                reportNoServer(context);
            break;
        default:
            break;
        }
    }

    void startStream()
    {
        m_stream.reset(pa_stream_new(m_context.get(), "Komentář", &m_wave.sampleFormat, nullptr));
        if (!m_stream)
            return;
        pa_stream_set_write_callback(m_stream.get(), feed, this);
        // The server holds a second of the commentary ahead, so that a busy
        // machine that keeps this thread from refilling it does not break
        // the speech up.
        pa_buffer_attr buffer;
        buffer.maxlength = buffer.minreq = buffer.prebuf = buffer.fragsize = std::uint32_t(-1);
        buffer.tlength = std::uint32_t(pa_usec_to_bytes(PA_USEC_PER_SEC, &m_wave.sampleFormat));
        pa_stream_connect_playback(m_stream.get(), nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr,
                                   nullptr);
    }

    // Writes what the server asks for, up to the end of the commentary.
    static void feed(pa_stream *stream, std::size_t wanted, void *self)
    {
        auto *const playback = static_cast<Playback *>(self);
        const QByteArray &samples = playback->m_wave.samples;
        const std::size_t length = std::min(wanted, std::size_t(samples.size() - playback->m_written));
        if (length > 0 && pa_stream_write(stream, samples.constData() + playback->m_written, length, nullptr,
                                          0, PA_SEEK_RELATIVE) == 0)
            playback->m_written += qsizetype(length);
    }

    const Wave m_wave;
    // How much of the commentary the server has been given.
    qsizetype m_written = 0;
    // Declared in the order they are made: the stream lives on the context,
    // the context on the loop.
    std::unique_ptr<pa_threaded_mainloop, MainloopFree> m_loop;
    std::unique_ptr<pa_context, ContextUnref> m_context;
    std::unique_ptr<pa_stream, StreamUnref> m_stream;
};

// Plays the commentary with a new Playback for every play; a new play or a
// stop ends the old one first.
class PulsePlayer final : public CommentaryPlayer
{
public:
    void play() override
    {
        stop();
        if (!m_wave.isValid())
            m_wave = readWave(QStringLiteral(":/AUDIO1.wav"));
        if (m_wave.isValid())
            m_playback = std::make_unique<Playback>(m_wave);
    }

    void stop() override { m_playback.reset(); }

private:
    // Read on the first play.
    Wave m_wave;
    std::unique_ptr<Playback> m_playback;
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
        return std::make_unique<PulsePlayer>();
    }
};

#include "sound_plugin.moc"
