#include "conversion/internal/format.h"

#include "conversion/internal/significant_digits.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace teploty {
namespace {

constexpr std::u32string_view kPlaceholder = U"%1.2f";

constexpr auto kPowersOfTenTable = [] {
    std::array<std::uint64_t, 19> powers{};
    std::uint64_t power = 1;
    for (auto &entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// 10^exponent, for 0 <= exponent <= 18.
constexpr std::uint64_t powerOfTen(int exponent)
{
    assert(exponent >= 0 && exponent <= 18);
    return kPowersOfTenTable[static_cast<std::size_t>(exponent)];
}

// Room for "-", 18 digits, the separator, "E" and a five-digit exponent.
class NumberText
{
public:
    void append(char32_t character) { m_text[m_size++] = character; }

    void appendDigits(std::uint64_t number, int minimumDigits = 1)
    {
        char32_t reversed[20];
        int count = 0;
        do {
            reversed[count++] = U'0' + static_cast<char32_t>(number % 10);
            number /= 10;
        } while (number != 0 || count < minimumDigits);
        while (count > 0)
            append(reversed[--count]);
    }

    std::u32string_view view() const { return {m_text, m_size}; }

private:
    char32_t m_text[32];
    std::size_t m_size = 0;
};

void writeFixed(NumberText &text, bool negative, std::uint64_t whole, std::uint64_t hundredths,
                char32_t decimalSeparator)
{
    if (negative && (whole != 0 || hundredths != 0))
        text.append(U'-');
    text.appendDigits(whole);
    text.append(decimalSeparator);
    text.appendDigits(hundredths, 2);
}

// Two decimals of the 18 significant digits; a cut-off first digit of 5 or
// more adds one unit in the last place kept.
void writeTwoDecimals(NumberText &text, bool negative, SignificantDigits rounded, char32_t decimalSeparator)
{
    const int decimals = -rounded.exponent;
    if (decimals <= 2) {
        const std::uint64_t scale = powerOfTen(decimals);
        writeFixed(text, negative, rounded.digits / scale, rounded.digits % scale * powerOfTen(2 - decimals),
                   decimalSeparator);
        return;
    }
    // At least 0.004, so the first digit is at most three places behind the
    // point and at most all 18 digits are cut.
    const int cut = decimals - 2;
    std::uint64_t kept = rounded.digits / powerOfTen(cut);
    if (rounded.digits / powerOfTen(cut - 1) % 10 >= 5)
        ++kept;
    writeFixed(text, negative, kept / 100, kept % 100, decimalSeparator);
}

void writeScientific(NumberText &text, bool negative, SignificantDigits rounded, char32_t decimalSeparator)
{
    std::uint64_t digits = rounded.digits;
    int count = 18;
    while (digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    if (negative)
        text.append(U'-');
    const std::uint64_t leadScale = powerOfTen(count - 1);
    text.appendDigits(digits / leadScale);
    if (count > 1) {
        text.append(decimalSeparator);
        text.appendDigits(digits % leadScale, count - 1);
    }
    // Only numbers of 10^18 and more come here: the exponent is positive.
    text.append(U'E');
    text.appendDigits(static_cast<std::uint64_t>(rounded.exponent) + 17);
}

void writeNumber(NumberText &text, long double value, char32_t decimalSeparator)
{
    const bool negative = std::signbit(value);
    if (std::isinf(value)) {
        if (negative)
            text.append(U'-');
        for (const char32_t letter : std::u32string_view(U"INF"))
            text.append(letter);
        return;
    }
    // Rounding to 18 digits cannot lift anything below 0.004 to 0.005, so it
    // reads 0.00 whatever its digits.
    if (std::fabs(value) < 0.004L) {
        writeFixed(text, false, 0, 0, decimalSeparator);
        return;
    }
    const SignificantDigits rounded = roundToSignificantDigits(value);
    if (rounded.exponent >= 1)
        writeScientific(text, negative, rounded, decimalSeparator);
    else
        writeTwoDecimals(text, negative, rounded, decimalSeparator);
}

} // namespace

std::u32string formatResult(std::u32string_view pattern, long double value, char32_t decimalSeparator)
{
    assert(!std::isnan(value));
    const std::size_t at = pattern.find(kPlaceholder);
    assert(at != std::u32string_view::npos);

    NumberText number;
    writeNumber(number, value, decimalSeparator);

    std::u32string result;
    result.reserve(pattern.size() - kPlaceholder.size() + number.view().size());
    result.append(pattern.substr(0, at));
    result.append(number.view());
    result.append(pattern.substr(at + kPlaceholder.size()));
    return result;
}

} // namespace teploty
