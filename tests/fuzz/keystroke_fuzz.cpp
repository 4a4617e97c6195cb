// Types arbitrary sequences of keystrokes, with selections, into a field
// holding an arbitrary text, and checks what the filter may and may not do.
#include "conversion/keystroke_filter.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/fake_field.h"

#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

using namespace teploty;
using testing::FakeField;

// Keys a user types most, so that the fuzzer reaches deep texts quickly.
constexpr std::u32string_view CommonKeys = U"0123456789.,-\x08\x08a \x03\x16\x0d\x1b°";

// The comma is left out on purpose: the filter turns it into a point, so a typed comma must not
// reach the field as such.
bool isNumberCharacter(char32_t c)
{
    return (c >= U'0' && c <= U'9') || c == U'.' || c == U'-';
}

// Checks only the set of characters and the number of points, not the place of a minus: "1-2" and
// the empty text both pass.
bool isNumberText(const std::u32string &text)
{
    return std::all_of(text.begin(), text.end(), isNumberCharacter) &&
           std::count(text.begin(), text.end(), U'.') <= 1;
}

std::u32string consumeText(FuzzedDataProvider &input)
{
    std::u32string text;
    // Half of the characters, on average, come from the first 13 entries of CommonKeys: the
    // digits, point, comma and minus. The remainder below keeps the others within 0 to 0x10FFFF.
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 24);
    for (std::size_t i = 0; i < length; ++i) {
        text.push_back(input.ConsumeBool() ? CommonKeys[input.ConsumeIntegralInRange<std::size_t>(0, 12)]
                                           : input.ConsumeIntegral<char32_t>() % 0x110000);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::u32string initial = consumeText(input);
    FakeField field(initial, input.ConsumeIntegralInRange<std::size_t>(0, initial.size()), 0);
    // The starting text may hold characters that the filter would refuse, so the number rule at
    // the end of each round applies only if it held from the start.
    const bool startsAsNumber = isNumberText(initial);

    while (input.remaining_bytes() > 0) {
        const std::u32string before = field.text();
        // About one round in four moves the selection instead of typing. The length is limited to
        // what follows the start, so the selection stays inside the text.
        if (input.ConsumeIntegralInRange(0, 3) == 0) {
            const auto start = input.ConsumeIntegralInRange<std::size_t>(0, before.size());
            field.select(start, input.ConsumeIntegralInRange<std::size_t>(0, before.size() - start));
            continue;
        }

        const char32_t typed =
            input.ConsumeBool()
                ? CommonKeys[input.ConsumeIntegralInRange<std::size_t>(0, CommonKeys.size() - 1)]
                : input.ConsumeIntegral<char32_t>() % 0x110000;
        // Copies taken before the call, since filterKey works on the field itself and the checks
        // below compare before and after.
        const std::u32string lower = field.lower, upper = field.upper;
        const int beeps = field.beeps;
        char32_t key = typed;

        const KeyDecision decision = filterKey(field, key);

        const bool numberKey = isNumberCharacter(typed) || typed == U',';
        // The filter gets key by reference and may rewrite it: a comma must become a point, and
        // all else must come back as typed.
        FUZZ_CHECK(key == (typed == U',' ? U'.' : typed));
        if (!numberKey && typed != FakeField::Backspace) {
            // Anything else is refused with one beep and changes nothing.
            FUZZ_CHECK(decision == KeyDecision::Swallow && field.beeps == beeps + 1);
            FUZZ_CHECK(field.text() == before && field.lower == lower && field.upper == upper);
        }
        // Number keys and Backspace may be refused too. Whatever the key, a beep must come just
        // once, with the key swallowed and the text unchanged.
        if (field.beeps != beeps) {
            FUZZ_CHECK(field.beeps == beeps + 1 && decision == KeyDecision::Swallow &&
                       field.text() == before);
        }
        // Pass leaves the edit to the caller, so it is done here, with key rather than typed, so
        // that a comma goes in as a point.
        if (decision == KeyDecision::Pass) {
            field.insert(key);
        }
        FUZZ_CHECK(field.selectionStart() + field.selectionLength() <= field.text().size());
        // Backspace leaves "0" rather than an empty field.
        FUZZ_CHECK(before.empty() || !field.text().empty());
        if (startsAsNumber) {
            FUZZ_CHECK(isNumberText(field.text()));
        }
    }
    return 0;
}
