#pragma once

#include <string_view>

namespace teploty {

// Reads a known temperature from the start of `text`: leading white space,
// an optional sign, then "INF"/"NAN" right after a sign, or a decimal number
// with at most one point and an optional exponent. Whatever follows is
// ignored; no digit gives 0. The result is correctly rounded to a double,
// with an infinity or zero beyond the double range.
double parseKnownValue(std::u32string_view text);

} // namespace teploty
