/*
 * Runs convert and pickScale against a FakeView that holds the field text, the checked scale and
 * the separator, then compares the captions, the visibility and the log of calls with what is
 * expected. Three tables of rows, one per known scale, feed a single parameterized test, which
 * runs every row with a comma and with a point as the separator. Fields that give no number, such
 * as a lone minus, an empty text or NAN, are tested under all three scales, since their outcome
 * must not depend on the scale. The last tests cover pickScale, which sets the scale's labels
 * before it converts.
 */
#include "conversion/conversion.h"
#include "tests/support/fake_view.h"
#include "tests/support/test_text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace teploty {
namespace {

using testing::caseName;
using testing::FakeView;
using testing::utf8;
using Log = std::vector<std::string>;

// Czech for "Temperature entered is lower than absolute zero!". In the tables it is the expected
// lower line, and WritesBothResultLines also compares with it to choose the expected order of
// writes.
const std::u32string BelowZero = U"Zadána teplota nižší než absolutní nula!";

// A field text and the captions it must give, written with a comma as the
// decimal separator.
struct Row
{
    // Reaches convert through the checked button of the fake view; convert itself gets no scale
    // argument.
    ScaleButton scale;
    // Goes to the view unchanged, whichever separator the case uses; only the two expected
    // captions are adapted to it.
    std::u32string field;
    std::u32string upper; // lblT2
    std::u32string lower; // lblT1
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Row.
// Without it a failure would show the row as raw bytes.
void PrintTo(const Row &row, std::ostream *os)
{
    *os << "scale " << static_cast<int>(row.scale) << " field \"" << utf8(row.field) << '"';
}

// Replaces all commas, so an expected caption may hold a comma only as its decimal separator. "t =
// 26,85 °C" becomes "t = 26.85 °C" for a point; the message in BelowZero has no comma and comes
// through unchanged.
std::u32string withSeparator(std::u32string text, char32_t separator)
{
    for (auto &c : text) {
        if (c == U',')
            c = separator;
    }
    return text;
}

class ConversionTable : public ::testing::TestWithParam<std::tuple<Row, char32_t>>
{
};

// The field text and the separator: "273_dot_15_with_comma".
std::string rowName(const ::testing::TestParamInfo<ConversionTable::ParamType> &info)
{
    // The scale is left out of the name because the suite prefix (Kelvin, Celsius, Fahrenheit)
    // already tells the cases apart: "0" stands in all three tables. Within one table a field text
    // must not repeat, as GoogleTest rejects duplicate names in an instantiation.
    const auto &[row, separator] = info.param;
    return caseName(row.field) + (separator == U',' ? "_with_comma" : "_with_dot");
}

TEST_P(ConversionTable, WritesBothResultLines)
{
    const auto &[row, separator] = GetParam();
    FakeView view(row.field, row.scale, separator);

    // Crossing absolute zero also ends as Finished; the message is an ordinary result and not a
    // separate outcome.
    EXPECT_EQ(convert(view), ConversionOutcome::Finished);

    EXPECT_EQ(utf8(view.captions[ResultLine::lblT2]), utf8(withSeparator(row.upper, separator)));
    EXPECT_EQ(utf8(view.captions[ResultLine::lblT1]), utf8(withSeparator(row.lower, separator)));
    EXPECT_TRUE(view.visible[ResultLine::lblT1]);
    EXPECT_TRUE(view.visible[ResultLine::lblT2]);
    // The message goes to the lower line first; results to the upper one.
    const Log written = row.lower == BelowZero ? Log{"lblT1 caption", "lblT2 caption"}
                                               : Log{"lblT2 caption", "lblT1 caption"};
    // Both lines are shown before either caption is written. Comparing the whole log also catches
    // an additional, missing or repeated call, which the checks of the final state above would let
    // through.
    const Log expected{"lblT1 shown", "lblT2 shown", written[0], written[1]};
    EXPECT_EQ(view.log, expected);
}

// Celsius is x - 273.15 and Fahrenheit x × 1.8 - 459.67: 300 gives 26.85 and 540 - 459.67 = 80.33.
// Text that does not start a number reads as 0, and so gives the same two lines as "0".
const Row KelvinRows[] = {
    {ScaleButton::chkTK, U"273.15", U"t = 0,00 °C", U"t = 32,00 °F"},
    {ScaleButton::chkTK, U"0", U"t = -273,15 °C", U"t = -459,67 °F"}, // the limit itself converts
    {ScaleButton::chkTK, U"-0.01", U"", BelowZero},
    {ScaleButton::chkTK, U"300", U"t = 26,85 °C", U"t = 80,33 °F"},
    {ScaleButton::chkTK, U"1,5", U"t = -271,65 °C", U"t = -456,97 °F"}, // a comma reads as a point
    {ScaleButton::chkTK, U"273.275", U"t = 0,13 °C", U"t = 32,22 °F"},  // exactly 0.125: half up
    {ScaleButton::chkTK, U"273.025", U"t = -0,13 °C", U"t = 31,77 °F"}, // exactly -0.125: away from 0
    {ScaleButton::chkTK, U"273.145", U"t = 0,00 °C",
     U"t = 31,99 °F"}, // just short of -0.005: an unsigned 0,00
    {ScaleButton::chkTK, U"12abc", U"t = -261,15 °C", U"t = -438,07 °F"}, // stops at 'a'
    {ScaleButton::chkTK, U".", U"t = -273,15 °C", U"t = -459,67 °F"},
    {ScaleButton::chkTK, U"abc", U"t = -273,15 °C", U"t = -459,67 °F"},
    {ScaleButton::chkTK, U"--", U"t = -273,15 °C", U"t = -459,67 °F"},
    {ScaleButton::chkTK, U"INF", U"t = -273,15 °C", U"t = -459,67 °F"}, // no sign: not an infinity
    {ScaleButton::chkTK, U"0x10", U"t = -273,15 °C", U"t = -459,67 °F"},
    {ScaleButton::chkTK, U"1e3", U"t = 726,85 °C", U"t = 1340,33 °F"},
    {ScaleButton::chkTK, U"+INF", U"t = INF °C", U"t = INF °F"},
    {ScaleButton::chkTK, U"1e400", U"t = INF °C", U"t = INF °F"},
    {ScaleButton::chkTK, U"9e4932", U"t = INF °C", U"t = INF °F"}, // beyond doubles: no overflow error
    {ScaleButton::chkTK, U"-INF", U"", BelowZero},
    {ScaleButton::chkTK, U"5000", U"t = 4726,85 °C", U"t = 8540,33 °F"}, // no upper limit
    // x × 1.8 stays in extended precision; rounded to a double it gives -344,42
    {ScaleButton::chkTK, U"64.025", U"t = -209,12 °C", U"t = -344,43 °F"},
};

// The large values show that the factor is the double nearest to 1.8, about 1.8000000000000000444.
// For 1e17 the product ends in 4.44, and adding 32 gives the 36 at the end of the expected text;
// an exact 1.8 would give 32. The lower limit is -273, not -273.15.
const Row CelsiusRows[] = {
    {ScaleButton::chkTC, U"0", U"T = 273,15 K", U"t = 32,00 °F"},
    {ScaleButton::chkTC, U"100", U"T = 373,15 K", U"t = 212,00 °F"},
    {ScaleButton::chkTC, U"37", U"T = 310,15 K", U"t = 98,60 °F"},
    {ScaleButton::chkTC, U"-40", U"T = 233,15 K", U"t = -40,00 °F"},
    {ScaleButton::chkTC, U"-273", U"T = 0,15 K", U"t = -459,40 °F"}, // the limit itself converts
    {ScaleButton::chkTC, U"-273.01", U"", BelowZero},                // above absolute zero, below -273
    {ScaleButton::chkTC, U"1e17", U"T = 100000000000000273,00 K", U"t = 180000000000000036,00 °F"},
    {ScaleButton::chkTC, U"1e20", U"T = 1E20 K", U"t = 1,80000000000000004E20 °F"},
    {ScaleButton::chkTC, U"0.725", U"T = 273,87 K", U"t = 33,31 °F"}, // x × 1.8 in extended precision
};

// Celsius is (x × 5 - 160) × 1/9: 212 gives 900 × 1/9 = 100. The limit of -459.4 is -273 °C, as
// -2297 - 160 = -2457 and a ninth of that is -273. For 33.125 the Celsius line rounds 0.625 up to
// 0,63, yet the kelvin line reads 273,77, so that sum has to fall just short of 273.775 before it
// is rounded.
const Row FahrenheitRows[] = {
    {ScaleButton::chkTF, U"32", U"t = 0,00 °C", U"T = 273,15 K"},
    {ScaleButton::chkTF, U"212", U"t = 100,00 °C", U"T = 373,15 K"},
    {ScaleButton::chkTF, U"98.6", U"t = 37,00 °C", U"T = 310,15 K"},
    {ScaleButton::chkTF, U"0", U"t = -17,78 °C", U"T = 255,37 K"},
    {ScaleButton::chkTF, U"-40", U"t = -40,00 °C", U"T = 233,15 K"},
    {ScaleButton::chkTF, U"33.125", U"t = 0,63 °C", U"T = 273,77 K"},  // exactly 0.625: half up
    {ScaleButton::chkTF, U"-459.4", U"t = -273,00 °C", U"T = 0,15 K"}, // the limit itself converts
    {ScaleButton::chkTF, U"-459.41", U"", BelowZero},                  // above absolute zero, below -459.4
    // x × 5 in extended precision; in double precision it gives -272,99
    {ScaleButton::chkTF, U"-459.391", U"t = -273,00 °C", U"T = 0,15 K"},
    // times the stored 1/9; a division by 9 gives -272,70 and 398,20
    {ScaleButton::chkTF, U"-458.851", U"t = -272,69 °C", U"T = 0,45 K"},
    {ScaleButton::chkTF, U"257.081", U"t = 125,05 °C", U"T = 398,19 K"},
};

// Combine pairs each row with both separators, so a new row adds two cases.
INSTANTIATE_TEST_SUITE_P(Kelvin, ConversionTable,
                         ::testing::Combine(::testing::ValuesIn(KelvinRows), ::testing::Values(U',', U'.')),
                         rowName);
INSTANTIATE_TEST_SUITE_P(Celsius, ConversionTable,
                         ::testing::Combine(::testing::ValuesIn(CelsiusRows), ::testing::Values(U',', U'.')),
                         rowName);
INSTANTIATE_TEST_SUITE_P(Fahrenheit, ConversionTable,
                         ::testing::Combine(::testing::ValuesIn(FahrenheitRows),
                                            ::testing::Values(U',', U'.')),
                         rowName);

// The parameter is the checked button alone; the field texts are in the tests, whose expectations
// hold for any scale.
class ConversionUnderEveryScale : public ::testing::TestWithParam<ScaleButton>
{
};

TEST_P(ConversionUnderEveryScale, LoneMinusHidesBothLinesAndKeepsCaptions)
{
    FakeView view(U"-", GetParam());
    // Both lines start visible so that hiding them is a real change. The map is set directly, so
    // the log still starts empty and holds only the calls made by convert.
    view.visible = {{ResultLine::lblT1, true}, {ResultLine::lblT2, true}};
    const auto captionsBefore = view.captions;

    EXPECT_EQ(convert(view), ConversionOutcome::Hidden);

    // No caption is written, so the old results are still there when the lines are shown again.
    EXPECT_EQ(view.log, (Log{"lblT1 hidden", "lblT2 hidden"}));
    EXPECT_EQ(view.captions, captionsBefore);
}

TEST_P(ConversionUnderEveryScale, EmptyFieldShowsBothLinesAndKeepsCaptions)
{
    FakeView view(U"", GetParam());
    const auto captionsBefore = view.captions;

    // An empty text is not read as 0, unlike "." or "abc" in the Kelvin table: the lines appear
    // with whatever captions they had.
    EXPECT_EQ(convert(view), ConversionOutcome::Finished);

    EXPECT_EQ(view.log, (Log{"lblT1 shown", "lblT2 shown"}));
    EXPECT_EQ(view.captions, captionsBefore);
}

TEST_P(ConversionUnderEveryScale, NotANumberIsAnInvalidOperationAfterShowingTheLines)
{
    // The third text shows that a leading space and trailing characters do not keep NAN from being
    // recognized. Each text gets a new view, so that log and captions start afresh.
    for (const std::u32string field : {U"+NAN", U"-NAN", U" -NAN7"}) {
        FakeView view(field, GetParam());
        const auto captionsBefore = view.captions;

        EXPECT_EQ(convert(view), ConversionOutcome::InvalidOperation);

        // The lines are shown before the number is rejected, so the previous captions become
        // visible even though nothing was converted.
        EXPECT_EQ(view.log, (Log{"lblT1 shown", "lblT2 shown"}));
        EXPECT_EQ(view.captions, captionsBefore);
    }
}

TEST_P(ConversionUnderEveryScale, MinusWithMoreIsNoLoneMinus)
{
    // Only a text that is exactly "-" hides the lines; one more character before or after it, even
    // a space, leads to a normal conversion.
    for (const std::u32string field : {U"- ", U" -", U"-,"}) {
        FakeView view(field, GetParam());
        EXPECT_EQ(convert(view), ConversionOutcome::Finished);
        EXPECT_TRUE(view.visible[ResultLine::lblT1]);
        EXPECT_TRUE(view.visible[ResultLine::lblT2]);
        // "<lblT1>" is the caption the fake starts with, so a different text proves that a result
        // was written. The result itself depends on the scale and is left to the tables.
        EXPECT_NE(view.captions[ResultLine::lblT1], U"<lblT1>") << utf8(field);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ConversionUnderEveryScale,
                         ::testing::Values(ScaleButton::chkTK, ScaleButton::chkTC, ScaleButton::chkTF),
                         [](const ::testing::TestParamInfo<ScaleButton> &info) {
                             switch (info.param) {
                             case ScaleButton::chkTK:
                                 return "chkTK";
                             case ScaleButton::chkTC:
                                 return "chkTC";
                             case ScaleButton::chkTF:
                                 return "chkTF";
                             }
                             // Reached by none of the three values above; it gives the lambda a
                             // return value on the path after the switch.
                             return "unknown";
                         });

TEST(ConversionPickScale, CelsiusSetsUnitAndPrefixThenConverts)
{
    // The button is both checked in the view and passed to pickScale, because the conversion takes
    // the scale from the view.
    FakeView view(U"300", ScaleButton::chkTC);

    EXPECT_EQ(pickScale(view, ScaleButton::chkTC), ConversionOutcome::Finished);

    EXPECT_EQ(utf8(view.scaleCaptions[ScaleLabel::lblT]), "°C");
    EXPECT_EQ(utf8(view.scaleCaptions[ScaleLabel::lblTx]), "t =");
    EXPECT_EQ(utf8(view.captions[ResultLine::lblT2]), "T = 573,15 K");
    EXPECT_EQ(utf8(view.captions[ResultLine::lblT1]), "t = 572,00 °F");
    // The labels come first and the conversion follows in its usual order: 300 °C gives 573.15 K
    // and 540 + 32 = 572 °F.
    EXPECT_EQ(view.log, (Log{"lblT caption", "lblTx caption", "lblT1 shown", "lblT2 shown", "lblT2 caption",
                             "lblT1 caption"}));
}

TEST(ConversionPickScale, FahrenheitWithLoneMinusHidesTheLines)
{
    FakeView view(U"-", ScaleButton::chkTF);
    view.visible = {{ResultLine::lblT1, true}, {ResultLine::lblT2, true}};

    // The outcome of the conversion is handed back by pickScale, here Hidden. Unit and prefix
    // change all the same.
    EXPECT_EQ(pickScale(view, ScaleButton::chkTF), ConversionOutcome::Hidden);

    EXPECT_EQ(utf8(view.scaleCaptions[ScaleLabel::lblT]), "°F");
    EXPECT_EQ(utf8(view.scaleCaptions[ScaleLabel::lblTx]), "t =");
    EXPECT_EQ(view.log, (Log{"lblT caption", "lblTx caption", "lblT1 hidden", "lblT2 hidden"}));
    EXPECT_EQ(view.captions[ResultLine::lblT1], U"<lblT1>");
    EXPECT_EQ(view.captions[ResultLine::lblT2], U"<lblT2>");
}

TEST(ConversionPickScale, KelvinWithEmptyFieldShowsThePreviousCaptions)
{
    FakeView view(U"", ScaleButton::chkTK);

    EXPECT_EQ(pickScale(view, ScaleButton::chkTK), ConversionOutcome::Finished);

    EXPECT_EQ(utf8(view.scaleCaptions[ScaleLabel::lblT]), "K");
    EXPECT_EQ(utf8(view.scaleCaptions[ScaleLabel::lblTx]), "T =");
    // No result caption is written, so after the switch of scale the lines show the texts from
    // before it.
    EXPECT_EQ(view.log, (Log{"lblT caption", "lblTx caption", "lblT1 shown", "lblT2 shown"}));
    EXPECT_EQ(view.captions[ResultLine::lblT1], U"<lblT1>");
    EXPECT_EQ(view.captions[ResultLine::lblT2], U"<lblT2>");
}

} // namespace
} // namespace teploty
