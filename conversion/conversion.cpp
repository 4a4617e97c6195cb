#include "conversion/conversion.h"

#include "conversion/internal/extended.h"
#include "conversion/internal/format.h"
#include "conversion/internal/parse.h"

#include <algorithm>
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

constexpr double kKelvinLimit = 0.0;
constexpr double kCelsiusLimit = -273.0;
constexpr double kFahrenheitLimit = -459.4;

constexpr std::u32string_view kCelsiusPattern = U"t = %1.2f °C";
constexpr std::u32string_view kFahrenheitPattern = U"t = %1.2f °F";
constexpr std::u32string_view kKelvinPattern = U"T = %1.2f K";
constexpr std::u32string_view kBelowAbsoluteZero = U"Zadána teplota nižší než absolutní nula!";

// What a result line shows: its pattern with one value.
struct LineValue
{
    std::u32string_view pattern;
    long double value;
};

void showBelowLimit(ConverterView &view)
{
    view.setCaption(ResultLine::lblT1, kBelowAbsoluteZero);
    view.setCaption(ResultLine::lblT2, U"");
}

void showResults(ConverterView &view, const LineValue &upper, const LineValue &lower)
{
    const char32_t separator = view.decimalSeparator();
    view.setCaption(ResultLine::lblT2, formatResult(upper.pattern, upper.value, separator));
    view.setCaption(ResultLine::lblT1, formatResult(lower.pattern, lower.value, separator));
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
    if (view.isChecked(ScaleButton::chkTK)) {
        if (x < kKelvinLimit)
            showBelowLimit(view);
        else
            showResults(view, {kCelsiusPattern, known - kKelvinOffset},
                        {kFahrenheitPattern, known * kFahrenheitPerKelvin - kFahrenheitOffset});
    }
    if (view.isChecked(ScaleButton::chkTC)) {
        if (x < kCelsiusLimit)
            showBelowLimit(view);
        else
            showResults(view, {kKelvinPattern, known + kKelvinOffset},
                        {kFahrenheitPattern, known * kFahrenheitPerKelvin + 32});
    }
    if (view.isChecked(ScaleButton::chkTF)) {
        if (x < kFahrenheitLimit)
            showBelowLimit(view);
        else
            showResults(view, {kCelsiusPattern, (known * 5 - 160) * kOneNinth},
                        {kKelvinPattern, (known * 5 + kFahrenheitOffsetTimesFive) * kOneNinth});
    }
    return ConversionOutcome::Finished;
}

ConversionOutcome pickScale(ConverterView &view, ScaleButton picked)
{
    switch (picked) {
    case ScaleButton::chkTK:
        view.setCaption(ScaleLabel::lblT, U"K");
        view.setCaption(ScaleLabel::lblTx, U"T =");
        break;
    case ScaleButton::chkTC:
        view.setCaption(ScaleLabel::lblT, U"°C");
        view.setCaption(ScaleLabel::lblTx, U"t =");
        break;
    case ScaleButton::chkTF:
        view.setCaption(ScaleLabel::lblT, U"°F");
        view.setCaption(ScaleLabel::lblTx, U"t =");
        break;
    }
    return convert(view);
}

} // namespace teploty
