#include "ui/platform/display.h"

#include "ui/platform/user_language.h"

#include <QFileInfo>
#include <QScreen>
#include <QString>
#include <cstdio>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Standard error as it was while the display is opened; -1 otherwise.
int realStandardError = -1;
QString programName;

QString cannotOpenDisplay()
{
    return inUsersLanguage(QStringLiteral("nelze otevřít displej"),
                           QStringLiteral("Anzeige kann nicht geöffnet werden"),
                           QStringLiteral("cannot open a display"));
}

[[noreturn]] void endWithoutDisplay()
{
    if (realStandardError >= 0)
        dup2(realStandardError, STDERR_FILENO);
    const QByteArray line = (programName + QStringLiteral(": ") + cannotOpenDisplay() + u'\n').toUtf8();
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.constData(), size_t(line.size()));
    // Nothing has been built that would need tearing down.
    _exit(1);
}

QtMessageHandler qtHandler = nullptr;

// Qt's fatal error when no platform plugin could open its display; it would
// abort next.
void endOnFatalError(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        endWithoutDisplay();
    qtHandler(type, context, message);
}

// Holds back what is written to standard error, in a file in memory.
class HeldStandardError
{
public:
    HeldStandardError() : m_held(memfd_create("held-standard-error", MFD_CLOEXEC))
    {
        realStandardError = dup(STDERR_FILENO);
        if (m_held >= 0 && realStandardError >= 0)
            dup2(m_held, STDERR_FILENO);
    }

    HeldStandardError(const HeldStandardError &) = delete;
    HeldStandardError &operator=(const HeldStandardError &) = delete;

    // Puts standard error back and writes out what it held.
    ~HeldStandardError()
    {
        if (realStandardError >= 0) {
            dup2(realStandardError, STDERR_FILENO);
            close(realStandardError);
            realStandardError = -1;
        }
        if (m_held < 0)
            return;
        lseek(m_held, 0, SEEK_SET);
        char buffer[4096];
        ssize_t n;
        while ((n = read(m_held, buffer, sizeof buffer)) > 0)
            if (write(STDERR_FILENO, buffer, size_t(n)) != n)
                break;
        close(m_held);
    }

private:
    const int m_held;
};

} // namespace

std::unique_ptr<Application> openDisplay(int &argc, char **argv)
{
    programName =
        argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QStringLiteral("prevodnik-teplot");
    std::unique_ptr<Application> application;
    {
        const HeldStandardError held;
        qtHandler = qInstallMessageHandler(endOnFatalError);
        application = std::make_unique<Application>(argc, argv);
        qInstallMessageHandler(qtHandler);
        // A platform without a screen (a framebuffer that is not there)
        // starts, but has nowhere to show a window.
        if (!QGuiApplication::primaryScreen())
            endWithoutDisplay();
    }
    return application;
}
