// Feeds arbitrary field texts to the conversion, under every scale and both
// decimal separators, and checks what it writes.
#include "conversion/conversion.h"
#include "conversion/internal/parse.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/fake_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace teploty;
using testing::FakeView;

// Compared whole with the caption of lblT1. A match means lblT2 must be empty and no number is
// expected.
const std::u32string BelowZero = U"Zadána teplota nižší než absolutní nula!";

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Moves i past a run of digits and returns its length, so the caller goes on at the first
// character that is not a digit. With no digit there, i stays put and the result is 0.
std::size_t countDigits(std::u32string_view s, std::size_t &i)
{
    const std::size_t from = i;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
    }
    return i - from;
}

// A number as a result line writes it: "-12,34", "1,8E20", "1E20", "INF".
bool isResultNumber(std::u32string_view s, char32_t separator)
{
    const bool negative = s.starts_with(U'-');
    s.remove_prefix(negative ? 1 : 0);
    // The sign is already gone here, so "-INF" passes as well as "INF".
    if (s == U"INF") {
        return true;
    }
    std::size_t i = 0;
    const std::size_t integerDigits = countDigits(s, i);
    // Digits alone are no result: "12" is refused, because a result needs either two decimals or
    // an exponent.
    if (integerDigits == 0 || i == s.size()) {
        return false;
    }
    // A separator with exactly two characters after it selects the fixed form. In "12,34" i is 2
    // and 5 - 2 = 3; in "1,8E20" i is 1 and 6 - 1 = 5, so that one goes on to the scientific
    // checks.
    if (s[i] == separator && s.size() - i == 3) { // fixed notation, below 1e18
        std::size_t decimals = i + 1;
        const bool leadingZero = integerDigits > 1 && s[0] == U'0';
        const bool zero = integerDigits == 1 && s[0] == U'0' && s.substr(i + 1) == U"00";
        // Fixed notation allows "0,00" but neither "-0,00" nor "012,34".
        return countDigits(s, decimals) == 2 && integerDigits <= 18 && !leadingZero && !(negative && zero);
    }
    if (integerDigits != 1 || s[0] == U'0') { // scientific: one leading digit
        return false;
    }
    if (s[i] == separator) {
        ++i;
        // The decimals of a scientific number must exist and must not end in zero: "1,8E20"
        // passes, "1,E20" and "1,80E20" do not.
        if (countDigits(s, i) == 0 || s[i - 1] == U'0') {
            return false;
        }
    }
    if (i == s.size() || s[i] != U'E') {
        return false;
    }
    ++i;
    const std::size_t exponentStart = i;
    // The order matters: only after a digit has been counted is s[exponentStart] known to exist,
    // and stoi sees nothing but digits. In "1,8E20" it gets "20"; "1E17" fails, since fixed
    // notation covers numbers up to 18 integer digits.
    return countDigits(s, i) > 0 && i == s.size() && s[exponentStart] != U'0' &&
           std::stoi(std::string(s.begin() + exponentStart, s.end())) >= 18;
}

bool matchesPattern(std::u32string_view caption, std::u32string_view prefix, std::u32string_view suffix,
                    char32_t separator)
{
    // The strict size test leaves at least one character for the number and keeps the subtraction
    // below from wrapping around. For "t = 12,34 °C" the prefix takes 4 and the suffix 3 of 12
    // characters, which leaves "12,34".
    return caption.size() > prefix.size() + suffix.size() && caption.starts_with(prefix) &&
           caption.ends_with(suffix) &&
           isResultNumber(caption.substr(prefix.size(), caption.size() - prefix.size() - suffix.size()),
                          separator);
}

// Texts made only of these are read the same by strtod, which is correctly
// rounded in glibc: an independent check of the parse.
bool strtodAgrees(const std::u32string &workingCopy)
{
    // Leaving out every letter but e and E keeps strtod's hexadecimal, "inf" and "nan" forms out
    // of the comparison. A text with any other character counts as agreeing without being
    // compared.
    constexpr std::u32string_view Alphabet = U"0123456789.eE+- \t\n\v\f\r";
    if (workingCopy.find_first_not_of(Alphabet) != std::u32string::npos) {
        return true;
    }
    const std::string narrow(workingCopy.begin(), workingCopy.end());
    const double expected = std::strtod(narrow.c_str(), nullptr);
    const double parsed = parseKnownValue(workingCopy);
    return parsed == expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte carries the settings, so an empty input has nothing to run.
    if (size < 1) {
        return 0;
    }
    // One byte sets both choices, yet all six pairs can occur: 0, 1 and 2 give each scale with a
    // point, 128, 129 and 130 give scales 2, 0 and 1 with a comma.
    const ScaleButton scale = static_cast<ScaleButton>(data[0] % 3);
    const char32_t separator = (data[0] & 0x80) ? U',' : U'.';
    // One character per byte, with a few bytes standing for characters that
    // the keyboard or a paste can bring beyond Latin-1.
    std::u32string text;
    for (std::size_t i = 1; i < size; ++i) {
        text.push_back(data[i] == 0xFF ? U'°' : data[i] == 0xFE ? U'\U0001F321' : char32_t(data[i]));
    }

    FakeView view(text, scale, separator);
    const ConversionOutcome outcome = convert(view);

    // A lone minus is the one text for which both result lines must be hidden.
    if (text == U"-") {
        FUZZ_CHECK(outcome == ConversionOutcome::Hidden);
        FUZZ_CHECK(!view.visible[ResultLine::lblT1] && !view.visible[ResultLine::lblT2]);
        FUZZ_CHECK(view.captions[ResultLine::lblT1] == U"<lblT1>" &&
                   view.captions[ResultLine::lblT2] == U"<lblT2>");
        return 0;
    }
    FUZZ_CHECK(view.visible[ResultLine::lblT1] && view.visible[ResultLine::lblT2]);

    // Repeats on a copy the change from comma to point, because the parser stops at a comma: "3,5"
    // would read as 3 instead of 3.5.
    std::u32string workingCopy = text;
    std::replace(workingCopy.begin(), workingCopy.end(), U',', U'.');
    FUZZ_CHECK(strtodAgrees(workingCopy));

    const double x = parseKnownValue(workingCopy);
    // An empty text parses as 0, not as NaN, so it needs its own test. Both cases leave the same
    // captions and differ only in the outcome.
    if (text.empty() || std::isnan(x)) {
        FUZZ_CHECK(outcome ==
                   (text.empty() ? ConversionOutcome::Finished : ConversionOutcome::InvalidOperation));
        FUZZ_CHECK(view.captions[ResultLine::lblT1] == U"<lblT1>" &&
                   view.captions[ResultLine::lblT2] == U"<lblT2>");
        return 0;
    }
    FUZZ_CHECK(outcome == ConversionOutcome::Finished);

    const std::u32string &lower = view.captions[ResultLine::lblT1];
    const std::u32string &upper = view.captions[ResultLine::lblT2];
    if (lower == BelowZero) {
        FUZZ_CHECK(upper.empty());
        return 0;
    }
    // Each scale must show the two other units. A small t goes with °C and °F, a capital T with K.
    switch (scale) {
    case ScaleButton::chkTK:
        FUZZ_CHECK(matchesPattern(upper, U"t = ", U" °C", separator));
        FUZZ_CHECK(matchesPattern(lower, U"t = ", U" °F", separator));
        break;
    case ScaleButton::chkTC:
        FUZZ_CHECK(matchesPattern(upper, U"T = ", U" K", separator));
        FUZZ_CHECK(matchesPattern(lower, U"t = ", U" °F", separator));
        break;
    case ScaleButton::chkTF:
        FUZZ_CHECK(matchesPattern(upper, U"t = ", U" °C", separator));
        FUZZ_CHECK(matchesPattern(lower, U"T = ", U" K", separator));
        break;
    }
    return 0;
}
