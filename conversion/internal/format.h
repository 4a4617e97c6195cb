#pragma once

#include <string>
#include <string_view>

namespace teploty {

// Replaces the one "%1.2f" in `pattern` by `value`: rounded to 18
// significant digits, then to two decimals with halves away from zero;
// fixed notation below 1e18, scientific ("1,8E20") from there on,
// "INF"/"-INF" for infinities, no minus sign on a result that rounds to zero.
std::u32string formatResult(std::u32string_view pattern, long double value, char32_t decimalSeparator);

} // namespace teploty
