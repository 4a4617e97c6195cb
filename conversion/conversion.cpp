#include "conversion/conversion.h"

#include "conversion/internal/extended.h"
#include "conversion/internal/format.h"
#include "conversion/internal/parse.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace teploty {
namespace {

// The formulas' constants: the decimal ones as the nearest doubles, carried
// into extended precision unchanged.
constexpr long double kKelvinOffset = 273.15;
constexpr long double kFahrenheitPerKelvin = 1.8;
constexpr long double kFahrenheitOffset = 459.67;
constexpr long double kFahrenheitOffsetTimesFive = 2298.35;
constexpr long double kOneNinth = 1.0L / 9.0L;

constexpr std::u32string_view kBelowAbsoluteZero = U"Zadána teplota nižší než absolutní nula!";

// A result line: the scale it is written in and its value from the known one.
struct ResultFormula
{
    ScaleButton scale;
    long double (*value)(long double known);
};

// What each scale is. Every pair of scales has its own formulas rather than
// a way through kelvin, so that each result takes the fewest roundings; the
// limits are where each scale reports a temperature below absolute zero.
struct Scale
{
    ScaleButton button;
    std::u32string_view unit;    // lblT, behind the field
    std::u32string_view prefix;  // lblTx, before the field
    std::u32string_view pattern; // a result line in this scale
    double limit;                // a known value below it is below absolute zero
    ResultFormula upper;         // lblT2
    ResultFormula lower;         // lblT1
};

// The scales in the order of ScaleButton, the order in which a conversion
// asks the window which one is checked.
constexpr std::array kScales = {
    Scale{ScaleButton::chkTK,
          U"K",
          U"T =",
          U"T = %1.2f K",
          0.0,
          {ScaleButton::chkTC, [](long double known) { return known - kKelvinOffset; }},
          {ScaleButton::chkTF,
           [](long double known) { return known * kFahrenheitPerKelvin - kFahrenheitOffset; }}},
    Scale{ScaleButton::chkTC,
          U"°C",
          U"t =",
          U"t = %1.2f °C",
          -273.0,
          {ScaleButton::chkTK, [](long double known) { return known + kKelvinOffset; }},
          {ScaleButton::chkTF, [](long double known) { return known * kFahrenheitPerKelvin + 32; }}},
    Scale{ScaleButton::chkTF,
          U"°F",
          U"t =",
          U"t = %1.2f °F",
          -459.4,
          {ScaleButton::chkTC, [](long double known) { return (known * 5 - 160) * kOneNinth; }},
          {ScaleButton::chkTK,
           [](long double known) { return (known * 5 + kFahrenheitOffsetTimesFive) * kOneNinth; }}},
};

constexpr const Scale &scale(ScaleButton button)
{
    return kScales[static_cast<std::size_t>(button)];
}

constexpr bool inEnumOrder()
{
    for (std::size_t i = 0; i < kScales.size(); ++i)
        if (static_cast<std::size_t>(kScales[i].button) != i)
            return false;
    return true;
}
static_assert(inEnumOrder(), "kScales is indexed by ScaleButton");

void showBelowLimit(ConverterView &view)
{
    view.setCaption(ResultLine::lblT1, kBelowAbsoluteZero);
    view.setCaption(ResultLine::lblT2, U"");
}

void showResults(ConverterView &view, const Scale &known, long double value)
{
    const char32_t separator = view.decimalSeparator();
    view.setCaption(ResultLine::lblT2,
                    formatResult(scale(known.upper.scale).pattern, known.upper.value(value), separator));
    view.setCaption(ResultLine::lblT1,
                    formatResult(scale(known.lower.scale).pattern, known.lower.value(value), separator));
}

} // namespace

ConversionOutcome convert(ConverterView &view)
{
    std::u32string text = view.fieldText();
    if (text == U"-") {
        view.setVisible(ResultLine::lblT1, false);
        view.setVisible(ResultLine::lblT2, false);
        return ConversionOutcome::Hidden;
    }
    view.setVisible(ResultLine::lblT1, true);
    view.setVisible(ResultLine::lblT2, true);
    if (text.empty())
        return ConversionOutcome::Finished;

    // A pasted comma is read as the decimal point.
    std::replace(text.begin(), text.end(), U',', U'.');
    const double x = parseKnownValue(text);
    // Comparing a NaN with the limits is the invalid operation the window
    // reports; the result lines keep their captions.
    if (std::isnan(x))
        return ConversionOutcome::InvalidOperation;

    // Every formula runs in extended precision, one operation at a time.
    const long double known = x;
    for (const Scale &checked : kScales) {
        if (!view.isChecked(checked.button))
            continue;
        if (x < checked.limit)
            showBelowLimit(view);
        else
            showResults(view, checked, known);
    }
    return ConversionOutcome::Finished;
}

ConversionOutcome pickScale(ConverterView &view, ScaleButton picked)
{
    view.setCaption(ScaleLabel::lblT, scale(picked).unit);
    view.setCaption(ScaleLabel::lblTx, scale(picked).prefix);
    return convert(view);
}

} // namespace teploty
