#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The few operations of the converter window that the conversion and the
// keystroke filter need. The Qt window implements them; the tests implement
// them with plain fakes. Texts hold one character per position.
namespace teploty {

// The two labels beside the field that name the known scale, by their names
// in the window.
enum class ScaleLabel {
    lblT,  // unit of the known scale, right of the field
    lblTx, // quantity prefix, left of the field
};

// The two result lines, by their names in the window.
enum class ResultLine {
    lblT1, // lower result line, level with the field; also carries the message
    lblT2, // upper result line
};

// The radio buttons that say which scale is known.
enum class ScaleButton {
    chkTK, // kelvin
    chkTC, // degrees Celsius
    chkTF, // degrees Fahrenheit
};

class ConverterView
{
public:
    virtual ~ConverterView() = default;

    // The field's whole current text.
    virtual std::u32string fieldText() const = 0;
    // True for the one radio button that is checked.
    virtual bool isChecked(ScaleButton button) const = 0;
    // Replaces the unit's or the prefix's text.
    virtual void setCaption(ScaleLabel label, std::u32string_view caption) = 0;
    // Replaces a result line's text; its visibility stays.
    virtual void setCaption(ResultLine line, std::u32string_view caption) = 0;
    // Shows or hides a result line; the caption stays.
    virtual void setVisible(ResultLine line, bool visible) = 0;
    // The decimal separator of the user's regional settings.
    virtual char32_t decimalSeparator() const = 0;

protected:
    ConverterView() = default;
    ConverterView(const ConverterView &) = default;
    ConverterView &operator=(const ConverterView &) = default;
};

class KeystrokeField
{
public:
    virtual ~KeystrokeField() = default;

    // The field's current text.
    virtual std::u32string text() const = 0;
    // Index of the caret, or of the first selected character.
    virtual std::size_t selectionStart() const = 0;
    // Number of selected characters.
    virtual std::size_t selectionLength() const = 0;
    // Does nothing when the text is already `text`. Otherwise replaces the
    // whole text, leaves the caret at 0 with nothing selected, and runs the
    // field's change event to its end before it returns.
    virtual void setText(std::u32string_view text) = 0;
    // Puts the caret at `index` with nothing selected.
    virtual void setCaret(std::size_t index) = 0;
    // Replaces a result line's text.
    virtual void setCaption(ResultLine line, std::u32string_view caption) = 0;
    // The system's default alert sound; does not wait for it.
    virtual void beep() = 0;

protected:
    KeystrokeField() = default;
    KeystrokeField(const KeystrokeField &) = default;
    KeystrokeField &operator=(const KeystrokeField &) = default;
};

} // namespace teploty
