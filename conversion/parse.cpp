#include "conversion/internal/parse.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace teploty {
namespace {

// Enough significant digits to place any decimal number between two
// neighbouring halfway points of doubles (those have at most 767 digits);
// a non-zero digit beyond them is kept as one trailing 1.
constexpr std::size_t kKeptDigits = 800;
// Exponents are read up to this size; anything larger is just as far out of
// range, and sums of positions and exponents cannot overflow.
constexpr std::int64_t kExponentCeiling = 1'000'000'000'000'000;

bool isBlank(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\v' || c == U'\f' || c == U'\r';
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The significant digits of a decimal number: the value is 0.d1d2d3... × 10^position.
struct Significand
{
    char digits[kKeptDigits + 1];
    std::size_t count = 0;
    bool nonZeroDropped = false;
    std::int64_t position = 0;
    bool anyDigit = false;
};

// Digits with at most one point among them; returns where the digits end.
std::u32string_view::const_iterator readSignificand(std::u32string_view::const_iterator it,
                                                    std::u32string_view::const_iterator end,
                                                    Significand &number)
{
    bool seenPoint = false;
    for (; it != end; ++it) {
        const char32_t c = *it;
        if (c == U'.') {
            if (seenPoint)
                break;
            seenPoint = true;
            continue;
        }
        if (!isDigit(c))
            break;
        number.anyDigit = true;
        if (number.count == 0 && c == U'0') {
            if (seenPoint)
                --number.position;
            continue;
        }
        if (!seenPoint)
            ++number.position;
        if (number.count < kKeptDigits)
            number.digits[number.count++] = static_cast<char>(c);
        else if (c != U'0')
            number.nonZeroDropped = true;
    }
    return it;
}

// "e" or "E", an optional sign and at least one digit; otherwise 0 and
// nothing is read.
std::int64_t readExponent(std::u32string_view::const_iterator it, std::u32string_view::const_iterator end)
{
    if (it == end || (*it != U'e' && *it != U'E'))
        return 0;
    ++it;
    bool negative = false;
    if (it != end && (*it == U'+' || *it == U'-')) {
        negative = *it == U'-';
        ++it;
    }
    std::int64_t exponent = 0;
    for (; it != end && isDigit(*it); ++it) {
        if (exponent < kExponentCeiling)
            exponent = exponent * 10 + (*it - U'0');
    }
    return negative ? -exponent : exponent;
}

double toDouble(const Significand &number, std::int64_t exponent)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const std::int64_t position = number.position + exponent;
    // 0.1 × 10^310 is beyond the largest double, 0.99... × 10^-324 below
    // half the smallest one.
    if (position > 310)
        return infinity;
    if (position < -323)
        return 0.0;

    char text[kKeptDigits + 2 + 8];
    std::size_t length = 0;
    for (std::size_t i = 0; i < number.count; ++i)
        text[length++] = number.digits[i];
    if (number.nonZeroDropped)
        text[length++] = '1';
    text[length++] = 'e';
    const auto scale = static_cast<int>(position - static_cast<std::int64_t>(length - 1));
    const auto written = std::to_chars(text + length, text + sizeof text, scale);

    double value = 0.0;
    const auto [end, error] = std::from_chars(text, written.ptr, value);
    if (error == std::errc::result_out_of_range)
        return position > 0 ? infinity : 0.0;
    return value;
}

} // namespace

double parseKnownValue(std::u32string_view text)
{
    auto it = text.begin();
    const auto end = text.end();
    while (it != end && isBlank(*it))
        ++it;

    bool negative = false;
    if (it != end && (*it == U'+' || *it == U'-')) {
        negative = *it == U'-';
        ++it;
        const std::u32string_view rest(it, end);
        if (rest.starts_with(U"INF"))
            return negative ? -std::numeric_limits<double>::infinity()
                            : std::numeric_limits<double>::infinity();
        if (rest.starts_with(U"NAN"))
            return std::numeric_limits<double>::quiet_NaN();
    }

    Significand number;
    it = readSignificand(it, end, number);
    if (!number.anyDigit)
        return 0.0;
    double value = 0.0;
    if (number.count != 0)
        value = toDouble(number, readExponent(it, end));
    return negative ? -value : value;
}

} // namespace teploty
