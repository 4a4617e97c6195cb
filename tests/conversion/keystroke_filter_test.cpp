/*
 * Feeds single keystrokes to filterKey on a FakeField and checks the text, caret, selection, beeps
 * and result lines that follow. A key that the filter passes is inserted by the test, as the real
 * field would do; for a swallowed key the filter must already have made any change itself. The two
 * tables cover the rules for digits, separators, minus and Backspace, and the characters that are
 * refused. The final tests look at the order of events and join the filter to the real conversion
 * through the field's change event.
 */
#include "conversion/conversion.h"
#include "conversion/keystroke_filter.h"
#include "tests/support/fake_field.h"
#include "tests/support/test_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace teploty {
namespace {

using testing::caseName;
using testing::FakeField;
using testing::utf8;
// Goes through the same path as a character: in the row "12" with the caret at the end it is
// passed, and insert then removes the 2.
constexpr char32_t Backspace = FakeField::Backspace;

// What the two result lines hold afterwards: the mark of a change event for the final text,
// nothing, or the texts they started with.
enum class Lines { Converted, Blanked, Untouched };

// One keystroke: the state of the field before it, the key, and the state and side effects
// expected once a passed key has also been inserted.
struct KeyCase
{
    std::u32string before;
    // Start of the selection when `selected` is not 0, otherwise the plain caret position.
    std::size_t caret;
    std::size_t selected;
    char32_t key;
    // The text after the whole keystroke, no matter whether the filter or the insertion that
    // follows a Pass produced it.
    std::u32string after;
    std::size_t caretAfter;
    std::size_t selectedAfter;
    bool beep;
    KeyDecision decision;
    Lines lines;
};

// The cast prints the character code, which keeps control characters readable. The key comes last
// because std::hex stays in force on the stream and would turn caret and selection hexadecimal
// too.
void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << '"' << utf8(c.before) << "\" caret " << c.caret << " sel " << c.selected << " key 0x" << std::hex
        << static_cast<unsigned>(c.key);
}

// The rows pin down limits that are judged on the old text, selection included. "1.2345" already
// has four decimals, so a digit after the point is refused even when it would replace all four,
// while one before the point gives "16.2345". Likewise "12.5" refuses a second point although the
// selection covers the first.
class KeystrokeFilterTable : public ::testing::TestWithParam<KeyCase>
{
};

// The field, caret, selection and key: "273_dot_15_at0_sel6_key_5".
std::string rowName(const ::testing::TestParamInfo<KeyCase> &info)
{
    // Field, caret, selection and key make up the name, so two rows with the same start and key
    // would clash; the expected outcome does not tell them apart.
    const KeyCase &c = info.param;
    return caseName(c.before) + "_at" + std::to_string(c.caret) + "_sel" + std::to_string(c.selected) +
           "_key_" + caseName(std::u32string(1, c.key));
}

TEST_P(KeystrokeFilterTable, DecidesAsTheTableSays)
{
    const KeyCase &c = GetParam();
    FakeField field(c.before, c.caret, c.selected);
    // A copy that is not const, because filterKey takes the key by reference and may replace it.
    char32_t key = c.key;

    const KeyDecision decision = filterKey(field, key);
    if (decision == KeyDecision::Pass) {
        // Inserts the key as the filter left it, so a typed comma arrives as a point: "273"
        // becomes "273.".
        field.insert(key);
    }

    EXPECT_EQ(decision, c.decision);
    EXPECT_EQ(field.text(), c.after);
    EXPECT_EQ(field.selectionStart(), c.caretAfter);
    EXPECT_EQ(field.selectionLength(), c.selectedAfter);
    // A refused key sounds exactly once; a swallowed key need not beep, for the filter may have
    // carried it out itself.
    EXPECT_EQ(field.beeps, c.beep ? 1 : 0);
    switch (c.lines) {
    case Lines::Converted:
        // The fake marks both lines with the text at the time of the change event, so this also
        // proves that the last event saw the final text and not a state in between.
        EXPECT_EQ(field.lower, U"converted " + c.after);
        EXPECT_EQ(field.upper, U"converted " + c.after);
        break;
    case Lines::Blanked:
        EXPECT_EQ(field.lower, U"");
        EXPECT_EQ(field.upper, U"");
        break;
    case Lines::Untouched:
        // The captions that the fake starts with; finding them here means that the filter neither
        // cleared them nor caused a change event.
        EXPECT_EQ(field.lower, U"lower");
        EXPECT_EQ(field.upper, U"upper");
        break;
    }
}

constexpr auto Pass = KeyDecision::Pass;
// Covers both refusal and replacement by the filter. Typing 5 over the selected "273.15" is
// swallowed because the filter has set "5" and the caret itself; Backspace on "5" likewise sets
// "0", so the field does not become empty.
constexpr auto Swallow = KeyDecision::Swallow;
constexpr auto Converted = Lines::Converted;
// Also the result when an accepted key leaves the text as it was: typing 5 over a selected "5"
// sets the same text, which raises no change event, so nothing fills the cleared lines again.
constexpr auto Blanked = Lines::Blanked;
// Expected for characters outside the accepted set, and also for a minus typed at the start of
// "-5" and for Backspace on "0".
constexpr auto Untouched = Lines::Untouched;

// clang-format off
INSTANTIATE_TEST_SUITE_P(EdgeCases, KeystrokeFilterTable, ::testing::Values(
    //      before     caret sel key        after      caret sel beep   outcome  result lines
    KeyCase{U"273.15",   0, 6, U'5',       U"5",        1, 0, false, Swallow, Converted},
    KeyCase{U"273.15",   0, 6, U'.',       U"273.15",   0, 6, true,  Swallow, Blanked},
    KeyCase{U"273.15",   0, 6, U',',       U"273.15",   0, 6, true,  Swallow, Blanked},
    KeyCase{U"273.15",   0, 6, U'-',       U"-",        1, 0, false, Swallow, Converted},
    KeyCase{U"273.15",   0, 6, Backspace,  U"0",        0, 0, false, Swallow, Converted},
    KeyCase{U"273.15",   6, 0, U'7',       U"273.157",  7, 0, false, Pass,    Converted},
    KeyCase{U"273.15",   6, 0, U'.',       U"273.15",   6, 0, true,  Swallow, Blanked},
    KeyCase{U"273",      3, 0, U',',       U"273.",     4, 0, false, Pass,    Converted},
    KeyCase{U"273",      0, 3, U'.',       U"0",        0, 0, false, Swallow, Converted},
    KeyCase{U"",         0, 0, U'.',       U"0",        0, 0, false, Swallow, Converted},
    KeyCase{U"",         0, 0, U'7',       U"7",        1, 0, false, Swallow, Converted},
    KeyCase{U"",         0, 0, Backspace,  U"0",        0, 0, false, Swallow, Converted},
    KeyCase{U"",         0, 0, U'a',       U"",         0, 0, true,  Swallow, Untouched},
    KeyCase{U"1.234",    5, 0, U'5',       U"1.2345",   6, 0, false, Pass,    Converted},
    KeyCase{U"1.2345",   6, 0, U'6',       U"1.2345",   6, 0, true,  Swallow, Blanked},
    KeyCase{U"1.2345",   2, 0, U'6',       U"1.2345",   2, 0, true,  Swallow, Blanked},
    KeyCase{U"1.2345",   1, 0, U'6',       U"16.2345",  2, 0, false, Pass,    Converted},
    KeyCase{U"1.2345",   2, 4, U'9',       U"1.2345",   2, 4, true,  Swallow, Blanked},
    KeyCase{U"12.5",     1, 3, U'.',       U"12.5",     1, 3, true,  Swallow, Blanked},
    KeyCase{U"0",        0, 0, U'.',       U"0.",       2, 0, false, Swallow, Converted},
    KeyCase{U"0",        0, 0, U',',       U"0.",       2, 0, false, Swallow, Converted},
    KeyCase{U"0",        1, 0, U'.',       U"0.",       2, 0, false, Pass,    Converted},
    KeyCase{U"0",        0, 1, U'.',       U"0.",       2, 0, false, Swallow, Converted},
    KeyCase{U"0",        0, 0, U'5',       U"5",        1, 0, false, Swallow, Converted},
    KeyCase{U"0",        1, 0, U'5',       U"5",        1, 0, false, Swallow, Converted},
    KeyCase{U"0",        1, 0, U'0',       U"0",        1, 0, false, Swallow, Blanked},
    KeyCase{U"0",        0, 0, U'-',       U"-",        1, 0, false, Swallow, Converted},
    KeyCase{U"0",        1, 0, U'-',       U"0",        1, 0, true,  Swallow, Blanked},
    KeyCase{U"0",        1, 0, Backspace,  U"0",        1, 0, false, Swallow, Untouched},
    KeyCase{U"5",        0, 0, Backspace,  U"0",        0, 0, false, Swallow, Converted},
    KeyCase{U"5",        1, 0, Backspace,  U"0",        0, 0, false, Swallow, Converted},
    KeyCase{U"12",       2, 0, Backspace,  U"1",        1, 0, false, Pass,    Converted},
    KeyCase{U"-",        1, 0, Backspace,  U"0",        0, 0, false, Swallow, Converted},
    KeyCase{U"-5",       0, 2, U'-',       U"-",        1, 0, false, Swallow, Converted},
    KeyCase{U"-5",       0, 0, U'-',       U"-5",       0, 0, true,  Swallow, Untouched},
    KeyCase{U"-5",       1, 0, U'-',       U"-5",       1, 0, true,  Swallow, Untouched},
    KeyCase{U"5",        0, 0, U'-',       U"-5",       1, 0, false, Pass,    Converted},
    KeyCase{U"5",        1, 0, U'-',       U"5",        1, 0, true,  Swallow, Blanked},
    KeyCase{U"12",       0, 1, U'-',       U"-2",       1, 0, false, Pass,    Converted},
    KeyCase{U"-5",       0, 0, U'3',       U"3-5",      1, 0, false, Pass,    Converted},
    KeyCase{U"-0",       2, 0, U'5',       U"-05",      3, 0, false, Pass,    Converted},
    KeyCase{U"5",        0, 1, U'5',       U"5",        1, 0, false, Swallow, Blanked}), rowName);

// Control characters (Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z, Enter, Escape), the
// space, letters, signs and everything beyond ASCII are refused untouched.
INSTANTIATE_TEST_SUITE_P(OtherCharacters, KeystrokeFilterTable, ::testing::Values(
    KeyCase{U"273.15",   6, 0, 0x03,       U"273.15",   6, 0, true,  Swallow, Untouched},
    KeyCase{U"273.15",   6, 0, 0x16,       U"273.15",   6, 0, true,  Swallow, Untouched},
    KeyCase{U"273.15",   6, 0, 0x18,       U"273.15",   6, 0, true,  Swallow, Untouched},
    KeyCase{U"273.15",   6, 0, 0x1A,       U"273.15",   6, 0, true,  Swallow, Untouched},
    KeyCase{U"273.15",   6, 0, 0x0D,       U"273.15",   6, 0, true,  Swallow, Untouched},
    KeyCase{U"273.15",   6, 0, 0x1B,       U"273.15",   6, 0, true,  Swallow, Untouched},
    KeyCase{U"273.15",   6, 0, U' ',       U"273.15",   6, 0, true,  Swallow, Untouched},
    KeyCase{U"273.15",   0, 6, U'e',       U"273.15",   0, 6, true,  Swallow, Untouched},
    KeyCase{U"273.15",   6, 0, U'+',       U"273.15",   6, 0, true,  Swallow, Untouched},
    KeyCase{U"273.15",   6, 0, U'°',       U"273.15",   6, 0, true,  Swallow, Untouched},
    KeyCase{U"273.15",   6, 0, U'٣',       U"273.15",   6, 0, true,  Swallow, Untouched}), rowName);
// clang-format on

TEST(KeystrokeFilter, PassesTheCommaOnAsAPoint)
{
    FakeField field(U"273", 3, 0);
    char32_t key = U',';
    // An assertion that stops the test, since the value of the key matters only if it is passed on
    // to the field.
    ASSERT_EQ(filterKey(field, key), KeyDecision::Pass);
    EXPECT_EQ(key, U'.');
}

TEST(KeystrokeFilter, RunsTheChangeEventBeforePlacingTheCaret)
{
    // With the whole text selected the filter replaces it through setText, which leaves the caret
    // at 0. A caret placed before that call would be lost, so "caret" has to come after "change".
    FakeField field(U"273.15", 0, 6);
    char32_t key = U'3';
    filterKey(field, key);
    EXPECT_EQ(field.log, (std::vector<std::string>{"change", "caret"}));
}

// The field and the window together: the change event runs the real
// conversion, nested inside the filter.
class ConverterField : public FakeField, public ConverterView
{
public:
    using FakeField::FakeField;

    // Both interfaces read the same text, so the conversion sees what the filter has just set.
    std::u32string fieldText() const override { return text(); }
    // Kelvin is fixed as the known scale, which decides the captions expected in the test below.
    bool isChecked(ScaleButton button) const override { return button == ScaleButton::chkTK; }
    // Unit and prefix are not examined here, nor is the visibility of the lines, so those calls
    // are dropped.
    void setCaption(ScaleLabel, std::u32string_view) override {}
    void setCaption(ResultLine line, std::u32string_view caption) override
    {
        // This one override serves both the filter, which clears the lines, and the conversion,
        // which fills them. The qualified name is needed: an unqualified call would come back to
        // this function without end.
        FakeField::setCaption(line, caption);
    }
    void setVisible(ResultLine, bool) override {}
    char32_t decimalSeparator() const override { return U','; }

protected:
    // Takes the place of the fake's own marking of the lines and runs inside setText, before
    // filterKey has returned.
    void changed() override { convert(*this); }
};

TEST(KeystrokeFilter, TypedDigitOverTheSelectedTextConvertsAtOnce)
{
    ConverterField field(U"273.15", 0, 6);
    char32_t key = U'3';

    EXPECT_EQ(filterKey(field, key), KeyDecision::Swallow);
    EXPECT_EQ(field.text(), U"3");
    // The caret stands behind the new digit, so the nested conversion has not disturbed the
    // filter's last step.
    EXPECT_EQ(field.selectionStart(), 1u);
    // 3 - 273.15 = -270.15 for the upper line and 3 × 1.8 - 459.67 = -454.27 for the lower. Both
    // are there as soon as filterKey returns, with no insertion by the test.
    EXPECT_EQ(field.upper, U"t = -270,15 °C");
    EXPECT_EQ(field.lower, U"t = -454,27 °F");
}

} // namespace
} // namespace teploty
