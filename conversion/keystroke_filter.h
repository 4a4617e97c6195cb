#pragma once

#include "conversion/view.h"

namespace teploty {

enum class KeyDecision {
    Pass,    // the field inserts `key` (possibly replaced) itself
    Swallow, // the field never receives the keystroke
};

// Decides on one character typed into the temperature field. A comma is
// replaced by a point in `key`. The filter may blank the result lines,
// rewrite the field's text (running its change event) or beep.
KeyDecision filterKey(KeystrokeField &field, char32_t &key);

} // namespace teploty
