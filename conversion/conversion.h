#pragma once

#include "conversion/view.h"

namespace teploty {

// How a conversion ended.
enum class ConversionOutcome {
    Finished,         // result lines written, or left as they were for an empty field
    Hidden,           // the field holds a lone minus: both result lines hidden
    InvalidOperation, // the known value is not a number; the caller reports the error
};

// Recomputes the result lines from the field text and the checked scale
// (the field's change handler).
ConversionOutcome convert(ConverterView &view);

// Sets the unit and the prefix for the scale just picked, then converts
// (the radio buttons' click handlers). The button is already checked.
ConversionOutcome pickScale(ConverterView &view, ScaleButton picked);

} // namespace teploty
