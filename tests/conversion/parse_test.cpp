#include "conversion/internal/parse.h"
#include "tests/support/test_text.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace teploty {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

std::u32string widen(const std::string &text)
{
    return {text.begin(), text.end()};
}

struct ParseCase
{
    std::u32string text;
    double value;
};

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << '"' << testing::utf8(c.text) << '"';
}

class ParseTable : public ::testing::TestWithParam<ParseCase>
{
};

// The text: "1_dot_5e_minus_3".
std::string rowName(const ::testing::TestParamInfo<ParseCase> &info)
{
    return testing::caseName(info.param.text);
}

// Compares bit for bit, so that -0 differs from 0.
TEST_P(ParseTable, ReadsTheNumberAtTheStart)
{
    const double value = parseKnownValue(GetParam().text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(GetParam().value))
        << value << " instead of " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ParseTable,
    ::testing::Values(
        // leading white space, and only that
        ParseCase{U" \t\n\v\f\r5", 5}, ParseCase{U"\u00a05", 0}, ParseCase{U"5 ", 5},
        // sign
        ParseCase{U"+7", 7}, ParseCase{U"-7", -7}, ParseCase{U"-0", -0.0}, ParseCase{U"+-7", 0},
        // INF and NAN in capitals right after a sign
        ParseCase{U"+INF", Inf}, ParseCase{U"-INF", -Inf}, ParseCase{U"-INFINITY", -Inf},
        ParseCase{U"+INF5", Inf}, ParseCase{U"INF", 0}, ParseCase{U"+inf", 0}, ParseCase{U"+Inf", 0},
        ParseCase{U"NAN", 0}, ParseCase{U"+nan", 0}, ParseCase{U"- INF", 0}, ParseCase{U"+IN", 0},
        // digits with at most one point, then an exponent
        ParseCase{U"5.", 5}, ParseCase{U".5", 0.5}, ParseCase{U"+.5", 0.5}, ParseCase{U"-.25", -0.25},
        ParseCase{U"1e3", 1000}, ParseCase{U"1E3", 1000}, ParseCase{U"1e+3", 1000}, ParseCase{U"25e-1", 2.5},
        ParseCase{U".5e1", 5}, ParseCase{U"5.e1", 50}, ParseCase{U"5e", 5}, ParseCase{U"5e+", 5},
        ParseCase{U"5E-x", 5}, ParseCase{U".e1", 0}, ParseCase{U"0012.50", 12.5},
        ParseCase{U"0.000125", 0.000125},
        // the first character that does not fit ends the number
        ParseCase{U"12abc", 12}, ParseCase{U"1.2.3", 1.2}, ParseCase{U"0x10", 0}, ParseCase{U"1e2e3", 100},
        ParseCase{U"3,5", 3}, ParseCase{U"1 000", 1},
        // no digit: zero
        ParseCase{U"", 0}, ParseCase{U".", 0}, ParseCase{U"abc", 0}, ParseCase{U"--", 0}, ParseCase{U"+", 0},
        ParseCase{U"- 5", 0}, ParseCase{U"e5", 0},
        // correctly rounded, infinity above and zero below the double range
        ParseCase{U"0.1", 0.1}, ParseCase{U"273.15", 273.15}, ParseCase{U"-459.4", -459.4},
        ParseCase{U"1.7976931348623157e308", DBL_MAX}, ParseCase{U"1.7976931348623158e308", DBL_MAX},
        ParseCase{U"1.797693134862315808e308", Inf}, ParseCase{U"1e400", Inf}, ParseCase{U"-1e400", -Inf},
        ParseCase{U"9e4932", Inf}, ParseCase{U"1e99999999999999999999999", Inf},
        ParseCase{U"4.9406564584124654e-324", 4.9406564584124654e-324},
        ParseCase{U"2.5e-324", 4.9406564584124654e-324}, ParseCase{U"2.4703282292062327e-324", 0},
        ParseCase{U"1e-400", 0}, ParseCase{U"-1e-400", -0.0}, ParseCase{U"1e-99999999999999999999999", 0},
        ParseCase{U"0e99999", 0}),
    rowName);

TEST(ParseLongText, StaysCorrectForMillionsOfCharacters)
{
    const std::size_t length = 1'000'000;
    EXPECT_EQ(parseKnownValue(U"1" + std::u32string(length, U'0')), Inf);
    EXPECT_EQ(parseKnownValue(U"1" + std::u32string(length, U'0') + U"e-1000000"), 1.0);
    EXPECT_EQ(parseKnownValue(U"0." + std::u32string(length, U'0') + U"1e1000000"), 0.1);
    EXPECT_EQ(parseKnownValue(U"0." + std::u32string(length, U'0') + U"1"), 0.0);
    EXPECT_EQ(parseKnownValue(U"7" + std::u32string(length, U'x')), 7.0);
    EXPECT_EQ(parseKnownValue(std::u32string(length, U' ') + U"-2.5"), -2.5);
    EXPECT_EQ(parseKnownValue(U"1e" + std::u32string(length, U'9')), Inf);
    EXPECT_EQ(parseKnownValue(U"1e-" + std::u32string(length, U'9')), 0.0);
}

// The exact midpoint of two neighbouring doubles, in decimal: long double
// holds it exactly, and glibc prints exact digits on request.
std::string midpoint(double below)
{
    const long double middle = (static_cast<long double>(below) + std::nextafter(below, Inf)) / 2;
    char text[1200];
    std::snprintf(text, sizeof text, "%.1100Le", middle);
    std::string digits = text;
    const auto exponent = digits.find('e');
    std::string mantissa = digits.substr(0, exponent);
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    return mantissa + digits.substr(exponent);
}

// glibc's strtod rounds correctly and serves as the reference for plain
// decimal numbers, hard ones near a midpoint included.
TEST(ParseAgainstStrtod, AgreesOnRandomAndMidpointNumbers)
{
    std::mt19937_64 random(20240601);
    std::uniform_int_distribution<int> digitCount(1, 40);
    std::uniform_int_distribution<int> exponent(-340, 320);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        const int count = digitCount(random);
        const int point = std::uniform_int_distribution<int>(0, count)(random);
        for (int d = 0; d < count; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        text += 'e' + std::to_string(exponent(random));
        EXPECT_EQ(parseKnownValue(widen(text)), std::strtod(text.c_str(), nullptr)) << text;
    }
    std::uniform_int_distribution<std::uint64_t> bits(1, 0x7fefffffffffffff);
    for (int i = 0; i < 3000; ++i) {
        const std::string middle = midpoint(std::bit_cast<double>(bits(random)));
        const auto exponentAt = middle.find('e');
        std::string above = middle;
        above.insert(exponentAt, "0000000000000000000000001");
        // far beyond the digits that decide the rounding of most numbers
        std::string farAbove = middle;
        farAbove.insert(exponentAt, std::string(1000, '0') + "1");
        std::string below = middle;
        below[exponentAt - 1] -= 1; // its last digit is non-zero
        for (const std::string &text : {middle, above, farAbove, below})
            EXPECT_EQ(parseKnownValue(widen(text)), std::strtod(text.c_str(), nullptr)) << text;
    }
}

} // namespace
} // namespace teploty
