#pragma once

#include "ui/platform/error_box.h"

#include <memory>

// Creates the application object on the user's display. Where none can be
// opened (no DISPLAY, one that refuses the program, no Wayland compositor, a
// framebuffer that is not there), the program says so in one line on
// standard error, in Czech, German or English after the user's language,
// and ends with status 1: nothing could be shown, and a status of 0 would
// call that a success. Qt would abort there, or crash on the missing screen.
// What Qt and the libraries below it write while the display is opened is
// held back and written only when it opens.
std::unique_ptr<Application> openDisplay(int &argc, char **argv);
