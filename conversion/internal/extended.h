#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

// The converted values are x87 extended numbers: a 64-bit significand with
// an explicit integer bit, stored little-endian before a 15-bit exponent.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be x87 extended precision");
static_assert(std::numeric_limits<long double>::max_exponent == 16384);

namespace teploty {

// The magnitude of a finite extended number as significand × 2^exponent.
struct ExtendedParts
{
    std::uint64_t significand;
    int exponent;
};

inline ExtendedParts decompose(long double value)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &value, sizeof bytes);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
    const int biased = signAndExponent & 0x7fff;
    // Denormals have the exponent of the smallest normal numbers.
    const int exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
    return {significand, exponent};
}

} // namespace teploty
