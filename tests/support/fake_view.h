/*
 * Stands in for the converter window so that a conversion can run with no real one. Reads are
 * answered from the public members field, checked and separator, which a test may change between
 * runs; writes land in maps keyed by label, which keep the last value, and in log, which keeps
 * their order.
 */
#pragma once

#include "conversion/view.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace teploty::testing {

// A converter window that remembers every caption and visibility, and logs
// each write in order ("lblT2 caption", "lblT1 shown", ...). Labels start
// with sentinel captions so that an untouched caption shows.
class FakeView : public ConverterView
{
public:
    // The parameters hide the members of the same names, so std::move(field) takes from the
    // argument, not from the member.
    explicit FakeView(std::u32string field = U"", ScaleButton checked = ScaleButton::chkTK,
                      char32_t separator = U',')
        : field(std::move(field)), checked(checked), separator(separator)
    {}

    std::u32string fieldText() const override { return field; }
    // One stored value answers for all buttons, so two can never be checked at once.
    bool isChecked(ScaleButton button) const override { return button == checked; }
    char32_t decimalSeparator() const override { return separator; }

    void setCaption(ScaleLabel label, std::u32string_view caption) override
    {
        scaleCaptions[label] = caption;
        // Logs even when the caption is unchanged, and without its text, so a repeated write shows
        // here but not in the map.
        log.push_back(name(label) + " caption");
    }

    void setCaption(ResultLine line, std::u32string_view caption) override
    {
        captions[line] = caption;
        log.push_back(name(line) + " caption");
    }

    void setVisible(ResultLine line, bool shown) override
    {
        visible[line] = shown;
        log.push_back(name(line) + (shown ? " shown" : " hidden"));
    }

    static std::string name(ScaleLabel label)
    {
        switch (label) {
        case ScaleLabel::lblT:
            return "lblT";
        case ScaleLabel::lblTx:
            return "lblTx";
        }
        // Reached only by a value that is no enumerator; with no default case, compilers can warn
        // when a new label is not handled.
        return "?";
    }

    static std::string name(ResultLine line)
    {
        switch (line) {
        case ResultLine::lblT1:
            return "lblT1";
        case ResultLine::lblT2:
            return "lblT2";
        }
        return "?";
    }

    std::u32string field;
    ScaleButton checked;
    char32_t separator;
    std::map<ScaleLabel, std::u32string> scaleCaptions{{ScaleLabel::lblT, U"<lblT>"},
                                                       {ScaleLabel::lblTx, U"<lblTx>"}};
    std::map<ResultLine, std::u32string> captions{{ResultLine::lblT1, U"<lblT1>"},
                                                  {ResultLine::lblT2, U"<lblT2>"}};
    std::map<ResultLine, bool> visible{{ResultLine::lblT1, false}, {ResultLine::lblT2, false}};
    std::vector<std::string> log;
};

} // namespace teploty::testing
