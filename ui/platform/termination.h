#pragma once

// The one way the program ends, whoever asks: the close box, closing the
// backdrop (the program's window, which a window manager closes), the end of
// the event loop, and the signals by which a session or a terminal ends a
// program.
//
// It ends the process at once with status 0, without going back to the event
// loop and without the run time's exit routines and static destructors:
// while a commentary plays, the sound server's client thread may be
// dispatching at any moment, and no teardown then can be in an order that is
// safe for it. Nothing of the sound system runs any more; the process's end
// closes the connection, and the sound server drops the commentary at once.
// Safe to call from a signal handler.
[[noreturn]] void endProgram() noexcept;

// Makes SIGTERM (log-off, shut-down), SIGHUP (the terminal goes) and SIGINT
// (Ctrl+C in the terminal) end the program through endProgram(), at any
// moment: installed first thing, it covers the start-up as well.
void endProgramOnSignals();
