// The conversion of a field text to both result lines, and one keystroke
// decision, each beside what the C library would do on the same input.
#include "conversion/conversion.h"
#include "conversion/keystroke_filter.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace teploty;

// Field texts as they are typed, one per call.
const std::array<std::string, 8> Inputs = {"273.15", "300", "-40", "98,6", "0", "12345.678", "1e17", "-0.01"};

class View : public ConverterView
{
public:
    std::u32string fieldText() const override { return field; }
    bool isChecked(ScaleButton button) const override { return button == ScaleButton::chkTK; }
    void setCaption(ScaleLabel label, std::u32string_view caption) override
    {
        switch (label) {
        case ScaleLabel::lblT:
            unit = caption;
            break;
        case ScaleLabel::lblTx:
            prefix = caption;
            break;
        }
    }
    void setCaption(ResultLine line, std::u32string_view caption) override
    {
        switch (line) {
        case ResultLine::lblT1:
            lower = caption;
            break;
        case ResultLine::lblT2:
            upper = caption;
            break;
        }
    }
    void setVisible(ResultLine, bool) override {}
    char32_t decimalSeparator() const override { return U','; }

    std::u32string field;
    std::u32string unit, prefix;
    std::u32string lower, upper;
};

void Convert(benchmark::State &state)
{
    std::array<std::u32string, Inputs.size()> fields;
    std::transform(Inputs.begin(), Inputs.end(), fields.begin(),
                   [](const std::string &text) { return std::u32string(text.begin(), text.end()); });
    View view;
    std::size_t next = 0;
    for (auto _ : state) {
        view.field = fields[next];
        next = (next + 1) % fields.size();
        benchmark::DoNotOptimize(convert(view));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(Convert);

// The same work through strtod and printf, which neither keep to the number
// syntax nor round the results as the converter must.
void ConvertWithStrtodAndPrintf(benchmark::State &state)
{
    std::array<std::string, 2> captions;
    std::size_t next = 0;
    for (auto _ : state) {
        std::string working = Inputs[next];
        next = (next + 1) % Inputs.size();
        std::replace(working.begin(), working.end(), ',', '.');
        const long double x = std::strtod(working.c_str(), nullptr);
        char text[64];
        if (x < 0) {
            captions[0] = "Zadána teplota nižší než absolutní nula!";
            captions[1].clear();
        } else {
            std::snprintf(text, sizeof text, "t = %.2Lf °C", x - 273.15L);
            captions[1] = text;
            std::snprintf(text, sizeof text, "t = %.2Lf °F", x * 1.8L - 459.67L);
            captions[0] = text;
        }
        benchmark::DoNotOptimize(captions);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ConvertWithStrtodAndPrintf);

class Field : public KeystrokeField
{
public:
    std::u32string text() const override { return m_text; }
    std::size_t selectionStart() const override { return m_text.size(); }
    std::size_t selectionLength() const override { return 0; }
    void setText(std::u32string_view text) override { m_text = text; }
    void setCaret(std::size_t) override {}
    void setCaption(ResultLine, std::u32string_view caption) override { m_caption = caption; }
    void beep() override { ++m_beeps; }

private:
    std::u32string m_text = U"273.1";
    std::u32string m_caption;
    int m_beeps = 0;
};

// A digit typed behind "273.1": it passes and blanks the result lines.
void FilterDigit(benchmark::State &state)
{
    Field field;
    for (auto _ : state) {
        char32_t key = U'5';
        benchmark::DoNotOptimize(filterKey(field, key));
    }
}
BENCHMARK(FilterDigit);

// A letter: refused with a beep.
void FilterLetter(benchmark::State &state)
{
    Field field;
    for (auto _ : state) {
        char32_t key = U'a';
        benchmark::DoNotOptimize(filterKey(field, key));
    }
}
BENCHMARK(FilterLetter);

} // namespace

BENCHMARK_MAIN();
