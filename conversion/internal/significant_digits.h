#pragma once

#include <cstdint>

namespace teploty {

// A positive number rounded to 18 significant decimal digits:
// digits × 10^exponent, with 10^17 <= digits < 10^18.
struct SignificantDigits
{
    std::uint64_t digits;
    int exponent;
};

// Rounds the exact binary value of |value| to 18 significant digits, an exact
// tie to even, as the floating-point unit rounds. `value` is finite, not zero.
SignificantDigits roundToSignificantDigits(long double value);

} // namespace teploty
