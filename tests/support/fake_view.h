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
    explicit FakeView(std::u32string field = U"", ScaleButton checked = ScaleButton::chkTK,
                      char32_t separator = U',')
        : field(std::move(field)), checked(checked), separator(separator)
    {}

    std::u32string fieldText() const override { return field; }
    bool isChecked(ScaleButton button) const override { return button == checked; }
    char32_t decimalSeparator() const override { return separator; }

    void setCaption(Label label, std::u32string_view caption) override
    {
        captions[label] = caption;
        log.push_back(name(label) + " caption");
    }

    void setVisible(Label resultLine, bool shown) override
    {
        visible[resultLine] = shown;
        log.push_back(name(resultLine) + (shown ? " shown" : " hidden"));
    }

    static std::string name(Label label)
    {
        switch (label) {
        case Label::lblT:
            return "lblT";
        case Label::lblTx:
            return "lblTx";
        case Label::lblT1:
            return "lblT1";
        case Label::lblT2:
            return "lblT2";
        }
        return "?";
    }

    std::u32string field;
    ScaleButton checked;
    char32_t separator;
    std::map<Label, std::u32string> captions{{Label::lblT, U"<lblT>"},
                                             {Label::lblTx, U"<lblTx>"},
                                             {Label::lblT1, U"<lblT1>"},
                                             {Label::lblT2, U"<lblT2>"}};
    std::map<Label, bool> visible{{Label::lblT1, false}, {Label::lblT2, false}};
    std::vector<std::string> log;
};

} // namespace teploty::testing
