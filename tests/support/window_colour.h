#pragma once

#include <QColor>

// The converter window's colour, as the tests expect to find it on the window
// and on the screen. It is written here rather than taken from the program,
// so that a change of the program's colour shows as a failure.
inline constexpr QColor WindowColour(247, 247, 239);
