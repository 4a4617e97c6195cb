#pragma once

#include <optional>

// Answers --help and --version on standard output, before any window or
// display is needed. Returns the exit status when the program has answered
// and is to end; nullopt when it is to start. Every other argument is left to
// QApplication, which reads Qt's own (-platform, -stylesheet, …).
std::optional<int> answerCommandLine(int argc, char *argv[]);
