#include "ui/platform/termination.h"

#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace {

extern "C" void endOnSignal(int)
{
    endProgram();
}

} // namespace

void endProgram() noexcept
{
    // _exit, not exit: see the header. The program writes nothing through
    // buffered streams, so nothing is lost.
    _exit(0);
}

void endProgramOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signal, &action, nullptr);
}
