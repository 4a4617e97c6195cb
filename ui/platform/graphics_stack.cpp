#include "ui/platform/graphics_stack.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cstring>

namespace {

QtMessageHandler qtHandler = nullptr;
std::atomic<bool> availableNext = false;

// Qt 6.4 on Wayland warns, as the first window is shown, that it could not
// load the buffer integration named "none", and lists the ones there are: no
// news where none was asked for. Those two lines are left out.
void withoutNewsOfNone(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && context.category && std::strcmp(context.category, "qt.qpa.wayland") == 0) {
        if (message == QLatin1StringView(R"(Failed to load client buffer integration: "none")")) {
            availableNext = true;
            return;
        }
        if (availableNext.exchange(false) &&
            message.startsWith(QLatin1StringView("Available client buffer integrations:")))
            return;
    }
    qtHandler(type, context, message);
}

} // namespace

void leaveOutOpenGl()
{
    // Qt's own switches; where the user has set one, even empty, his holds.
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
        qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", QByteArrayLiteral("none"));
        qtHandler = qInstallMessageHandler(withoutNewsOfNone);
    }
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", QByteArrayLiteral("none"));
}
