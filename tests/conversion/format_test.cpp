/*
 * Checks how a long double becomes the text of a result, first as a whole and then in its rounding
 * step. The table runs formatResult on chosen values and compares the finished text. The remaining
 * tests call roundToSignificantDigits on random bit patterns, on exact ties and on converted
 * temperatures, and compare its 18 digits and decimal exponent with those printed by glibc. The
 * random generators have fixed seeds, so a failure repeats on the next run.
 */
#include "conversion/internal/format.h"
#include "conversion/internal/significant_digits.h"
#include "tests/support/test_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace teploty {
namespace {

using testing::caseName;
using testing::utf8;

struct FormatCase
{
    // Long double because several rows differ only beyond the precision of a double.
    long double value;
    std::string text; // with a comma as the separator
};

// The value in the fewest significant digits that read back as it.
std::string shortest(long double value)
{
    // Tries one digit, then two and so on until the text reads back as the same value: 0.125 stops
    // at three. For the 64-bit significand of the extended format 21 digits are enough, and the
    // cap also ends the loop for a NaN, which never compares equal.
    char text[64];
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*Lg", digits, value);
        if (digits == 21 || std::strtold(text, nullptr) == value)
            return text;
    }
}

void PrintTo(const FormatCase &c, std::ostream *os)
{
    *os << shortest(c.value);
}

class FormatTable : public ::testing::TestWithParam<FormatCase>
{
};

// The value: "minus_12_dot_3".
std::string rowName(const ::testing::TestParamInfo<FormatCase> &info)
{
    // The names need the shortest exact form, since GoogleTest demands unique ones: rounded to
    // fewer digits, 0.005L and JustBelowHalfCent would get the same name. The text is plain ASCII,
    // so it can be widened character by character.
    const std::string value = shortest(info.param.value);
    return caseName(std::u32string(value.begin(), value.end()));
}

TEST_P(FormatTable, WritesTheNumber)
{
    EXPECT_EQ(utf8(formatResult(U"%1.2f", GetParam().value, U',')), GetParam().text);
}

// Just below 0.005: within 18 significant digits it is 0.005 already.
const long double JustBelowHalfCent = 0.005L - std::ldexp(1.0L, -70);

// Rounding happens twice, and the order shows in the results. 0.1249999999999999999 has 19 digits,
// becomes 0.125 at 18 and then 0,13; 0.12499999999999999 has 17, stays as it is and gives 0,12.
// The choice of notation follows the first rounding: 999999999999999999.5 becomes 10^18 there and
// so is written as 1E18.
INSTANTIATE_TEST_SUITE_P(
    Rules, FormatTable,
    ::testing::Values(
        // two decimals, padded with zeros, no thousands separators
        FormatCase{5, "5,00"}, FormatCase{0.5L, "0,50"}, FormatCase{-12.3L, "-12,30"},
        FormatCase{1234567.891L, "1234567,89"},
        // halves away from zero
        FormatCase{0.125L, "0,13"}, FormatCase{-0.125L, "-0,13"}, FormatCase{2.675L, "2,68"},
        FormatCase{0.005L, "0,01"}, FormatCase{-0.015625L, "-0,02"},
        // 18 significant digits first, then two decimals
        FormatCase{JustBelowHalfCent, "0,01"}, FormatCase{-JustBelowHalfCent, "-0,01"},
        FormatCase{0.0049999999999999L, "0,00"}, FormatCase{0.1249999999999999999L, "0,13"},
        FormatCase{0.12499999999999999L, "0,12"}, FormatCase{99.995L, "100,00"},
        FormatCase{1e17L + 0.25L, "100000000000000000,00"},
        // zero and what rounds to it: no minus sign
        FormatCase{0.0L, "0,00"}, FormatCase{-0.0L, "0,00"}, FormatCase{-0.0049L, "0,00"},
        FormatCase{-std::numeric_limits<long double>::denorm_min(), "0,00"},
        // 18 digits tie to even at 10^18
        FormatCase{999999999999999998.5L, "999999999999999998,00"},
        FormatCase{999999999999999999.4375L, "999999999999999999,00"},
        FormatCase{999999999999999999.5L, "1E18"},
        // scientific from 10^18 on
        FormatCase{1e18L, "1E18"}, FormatCase{-1e20L, "-1E20"}, FormatCase{1.8e20L, "1,8E20"},
        FormatCase{123456789012345678901234.0L, "1,23456789012345679E23"}, FormatCase{1e300L, "1E300"},
        FormatCase{-std::numeric_limits<long double>::max(), "-1,18973149535723177E4932"},
        // infinities
        FormatCase{std::numeric_limits<long double>::infinity(), "INF"},
        FormatCase{-std::numeric_limits<long double>::infinity(), "-INF"}),
    rowName);

TEST(FormatPattern, ReplacesThePlaceholderWithTheSeparatorGiven)
{
    // The text around the placeholder is kept, and the separator can be any character, also one
    // outside ASCII. In scientific notation it is used as well.
    EXPECT_EQ(formatResult(U"t = %1.2f °C", 1.5L, U'.'), U"t = 1.50 °C");
    EXPECT_EQ(formatResult(U"T = %1.2f K", -0.125L, U'٫'), U"T = -0٫13 K");
    EXPECT_EQ(formatResult(U"%1.2f °F", 1.8e20L, U'.'), U"1.8E20 °F");
}

// glibc prints the exact binary value correctly rounded (ties to even):
// "%.17Le" gives the same 18 significant digits.
void expectSameDigits(long double value)
{
    char text[64];
    // The sign is dropped so that the digits start at the first character: one digit, the point
    // and 17 more make the 19 characters taken below, and erasing the point leaves 18 digits.
    std::snprintf(text, sizeof text, "%.17Le", std::fabs(value));
    std::string mantissa(text, text + 19);
    mantissa.erase(1, 1);
    const SignificantDigits rounded = roundToSignificantDigits(value);
    EXPECT_EQ(rounded.digits, std::stoull(mantissa)) << text;
    // The digits are read as an integer, which moves the point 17 places. 273.15 prints as
    // 2.73150000000000000e+02, so the digits are 273150000000000000 and the exponent is 2 - 17 =
    // -15.
    EXPECT_EQ(rounded.exponent, std::atoi(std::strchr(text, 'e') + 1) - 17) << text;
}

TEST(FormatSignificantDigits, AgreeWithGlibcOnRandomValues)
{
    std::mt19937_64 random(1234567);
    std::uniform_int_distribution<int> usualExponent(-140, 1100);
    // With the top bit of the significand set, these limits span the normal range of the extended
    // format: 2^63 × 2^-16445 is its smallest normal number, 2^-16382, and 2^64 × 2^16320 is the
    // bound 2^16384 that no value reaches. The result is therefore never zero or infinite.
    std::uniform_int_distribution<int> anyExponent(-16445, 16320);
    for (int i = 0; i < 200000; ++i) {
        // The shift binds tighter than the "or", so this sets bit 63 and makes the number use all
        // 64 bits of the significand.
        const std::uint64_t significand = random() | std::uint64_t{1} << 63;
        const int exponent = i % 50 == 0 ? anyExponent(random) : usualExponent(random);
        expectSameDigits(std::ldexp(static_cast<long double>(significand), exponent));
    }
}

TEST(FormatSignificantDigits, AgreeWithGlibcOnTies)
{
    // 19-digit integers ending in 5 and their halves are exact ties.
    std::mt19937_64 random(7654321);
    // Times 10 plus 5, the largest value is 9999999999999999995, which is below 2^64 and so is
    // held exactly by both the integer and the long double. For instance 1000000000000000005 lies
    // halfway between two 18-digit values and goes to the even one.
    std::uniform_int_distribution<std::uint64_t> eighteenDigits(100'000'000'000'000'000,
                                                                999'999'999'999'999'999);
    for (int i = 0; i < 20000; ++i) {
        const long double tie = static_cast<long double>(eighteenDigits(random) * 10 + 5);
        expectSameDigits(tie);
        // Scaling by a power of two changes only the binary exponent, so no rounding slips in
        // before the function under test.
        expectSameDigits(tie / 1024);
        expectSameDigits(tie * 1024);
    }
}

TEST(FormatSignificantDigits, AgreeWithGlibcOnConvertedValues)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> temperature(-500, 5000);
    for (int i = 0; i < 50000; ++i) {
        const long double x = temperature(random);
        // The formulas for kelvin to Celsius, kelvin to Fahrenheit and Fahrenheit to Celsius,
        // giving values with the rounding residue of real conversions.
        for (const long double value : {x - 273.15L, x * 1.8L - 459.67L, (x * 5 - 160) * (1.0L / 9.0L)}) {
            // Zero has no leading nonzero digit, so the comparison of 18 significant digits does
            // not apply to it.
            if (value != 0)
                expectSameDigits(value);
        }
    }
}

} // namespace
} // namespace teploty
