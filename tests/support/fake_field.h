#pragma once

#include "conversion/view.h"

#include <string>
#include <string_view>
#include <vector>

namespace teploty::testing {

// A temperature field that behaves as the window's does: setting an equal
// text does nothing, any other text moves the caret to 0 and runs the change
// event; a keystroke that passes is inserted at the caret over the selection.
class FakeField : public KeystrokeField
{
public:
    static constexpr char32_t Backspace = 0x08;

    FakeField(std::u32string initial, std::size_t caret, std::size_t selected)
        : m_text(std::move(initial)), m_start(caret), m_length(selected)
    {}

    std::u32string text() const override { return m_text; }
    std::size_t selectionStart() const override { return m_start; }
    std::size_t selectionLength() const override { return m_length; }

    void setText(std::u32string_view text) override
    {
        if (text == m_text) {
            return;
        }
        m_text = text;
        m_start = m_length = 0;
        changed();
    }

    void setCaret(std::size_t index) override
    {
        log.push_back("caret");
        m_start = index;
        m_length = 0;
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

    void beep() override { ++beeps; }

    void select(std::size_t start, std::size_t length)
    {
        m_start = start;
        m_length = length;
    }

    // What the field itself does with a keystroke that passes.
    void insert(char32_t key)
    {
        if (key == Backspace && m_length == 0) {
            if (m_start == 0) {
                return;
            }
            --m_start;
            m_length = 1;
        }
        std::u32string text = m_text;
        text.replace(m_start, m_length, key == Backspace ? std::u32string() : std::u32string(1, key));
        const std::size_t caret = m_start + (key == Backspace ? 0 : 1);
        if (text != m_text) {
            m_text = std::move(text);
            changed();
        }
        m_start = caret;
        m_length = 0;
    }

    std::u32string lower = U"lower", upper = U"upper";
    int beeps = 0;
    std::vector<std::string> log;

protected:
    // The change event; stands in for the conversion unless overridden.
    virtual void changed()
    {
        log.push_back("change");
        lower = upper = U"converted " + m_text;
    }

private:
    std::u32string m_text;
    std::size_t m_start;
    std::size_t m_length;
};

} // namespace teploty::testing
