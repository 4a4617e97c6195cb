#include "conversion/internal/significant_digits.h"

#include "conversion/internal/extended.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

namespace teploty {
namespace {

__extension__ typedef unsigned __int128 uint128;

constexpr int kDigits = 18;
constexpr std::uint64_t kSmallestFull = 100'000'000'000'000'000; // 10^17
constexpr std::uint64_t kTooLarge = 1'000'000'000'000'000'000;   // 10^18

constexpr auto kPowersOfTenTable = [] {
    std::array<uint128, 39> powers{};
    uint128 power = 1;
    for (auto &entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// 10^exponent, for 0 <= exponent <= 38.
constexpr uint128 powerOfTen(int exponent)
{
    assert(exponent >= 0 && exponent <= 38);
    return kPowersOfTenTable[static_cast<std::size_t>(exponent)];
}

// Rounds `digits` (18 of them) by the first digit dropped and whether any
// non-zero digit follows it.
SignificantDigits roundTies(std::uint64_t digits, int exponent, unsigned dropped, bool sticky)
{
    if (dropped > 5 || (dropped == 5 && (sticky || digits % 2 == 1))) {
        if (++digits == kTooLarge) {
            digits = kSmallestFull;
            ++exponent;
        }
    }
    return {digits, exponent};
}

// significand × 2^exponent for -124 <= exponent <= 63: the whole part fits
// 128 bits, and so does a fraction of at most 124 bits times ten.
SignificantDigits fromNarrowRange(std::uint64_t significand, int exponent)
{
    const int fractionBits = exponent < 0 ? -exponent : 0;
    uint128 whole;
    uint128 fraction;
    if (exponent >= 0) {
        whole = uint128{significand} << exponent;
        fraction = 0;
    } else if (fractionBits < 64) {
        whole = significand >> fractionBits;
        fraction = significand & ((std::uint64_t{1} << fractionBits) - 1);
    } else {
        whole = 0;
        fraction = significand;
    }
    const uint128 fractionMask = (uint128{1} << fractionBits) - 1;

    if (whole >= kTooLarge) {
        int count = kDigits + 1;
        while (count < 39 && whole >= powerOfTen(count))
            ++count;
        const uint128 scale = powerOfTen(count - kDigits);
        const uint128 rest = whole % scale;
        const uint128 place = scale / 10;
        return roundTies(static_cast<std::uint64_t>(whole / scale), count - kDigits,
                         static_cast<unsigned>(rest / place), rest % place != 0 || fraction != 0);
    }

    if (whole != 0) {
        // One multiplication brings in the fraction digits still needed and
        // the first one dropped: the fraction is below 2^63 here, so the
        // product stays below 2^63 · 10^18 < 2^124.
        const auto integer = static_cast<std::uint64_t>(whole);
        int count = 1;
        while (count < kDigits && integer >= powerOfTen(count))
            ++count;
        const int needed = kDigits - count;
        const uint128 scaled = fraction * powerOfTen(needed + 1);
        const auto tail = static_cast<std::uint64_t>(scaled >> fractionBits);
        return roundTies(integer * static_cast<std::uint64_t>(powerOfTen(needed)) + tail / 10, -needed,
                         static_cast<unsigned>(tail % 10), (scaled & fractionMask) != 0);
    }

    // Below one, digit by digit: leading zeros leave `digits` at zero and
    // only move the exponent.
    std::uint64_t digits = 0;
    int decimalExponent = 0;
    const auto nextDigit = [&] {
        fraction *= 10;
        const auto digit = static_cast<unsigned>(fraction >> fractionBits);
        fraction &= fractionMask;
        return digit;
    };
    while (digits < kSmallestFull) {
        digits = digits * 10 + nextDigit();
        --decimalExponent;
    }
    const unsigned dropped = nextDigit();
    return roundTies(digits, decimalExponent, dropped, fraction != 0);
}

// A big natural number in base 10^9, least significant limb first.
class BigDecimal
{
public:
    explicit BigDecimal(std::uint64_t value)
    {
        do {
            m_limbs.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    // factor < 2^32
    void multiply(std::uint64_t factor)
    {
        std::uint64_t carry = 0;
        for (auto &limb : m_limbs) {
            const std::uint64_t product = limb * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        for (; carry != 0; carry /= kBase)
            m_limbs.push_back(static_cast<std::uint32_t>(carry % kBase));
    }

    std::string toString() const
    {
        std::string text = std::to_string(m_limbs.back());
        for (auto limb = m_limbs.rbegin() + 1; limb != m_limbs.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            text.append(9 - part.size(), '0');
            text += part;
        }
        return text;
    }

private:
    static constexpr std::uint64_t kBase = 1'000'000'000;
    std::vector<std::uint32_t> m_limbs;
};

// Any significand × 2^exponent, exactly: 2^exponent is 10^exponent / 5^exponent
// for a negative exponent, so the value is an integer times a power of ten.
SignificantDigits fromAnyRange(std::uint64_t significand, int exponent)
{
    BigDecimal number(significand);
    const std::uint64_t base = exponent >= 0 ? 2 : 5;
    const std::uint64_t bigStep = exponent >= 0 ? std::uint64_t{1} << 31 : 1'220'703'125; // 2^31, 5^13
    const int stepSize = exponent >= 0 ? 31 : 13;
    int remaining = exponent >= 0 ? exponent : -exponent;
    for (; remaining >= stepSize; remaining -= stepSize)
        number.multiply(bigStep);
    std::uint64_t lastStep = 1;
    for (; remaining > 0; --remaining)
        lastStep *= base;
    number.multiply(lastStep);

    // Beyond the narrow range the integer has more than 18 digits: at least
    // 2^64 or 5^125.
    const std::string text = number.toString();
    const int shift = exponent >= 0 ? 0 : exponent;
    const int count = static_cast<int>(text.size());
    const std::uint64_t digits = std::stoull(text.substr(0, kDigits));
    const unsigned dropped = static_cast<unsigned>(text[kDigits] - '0');
    const bool sticky = text.find_first_not_of('0', kDigits + 1) != std::string::npos;
    return roundTies(digits, shift + count - kDigits, dropped, sticky);
}

} // namespace

SignificantDigits roundToSignificantDigits(long double value)
{
    const ExtendedParts parts = decompose(value);
    if (parts.exponent >= -124 && parts.exponent <= 63)
        return fromNarrowRange(parts.significand, parts.exponent);
    return fromAnyRange(parts.significand, parts.exponent);
}

} // namespace teploty
