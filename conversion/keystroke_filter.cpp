#include "conversion/keystroke_filter.h"

namespace teploty {
namespace {

constexpr char32_t Backspace = 0x08;

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Replaces the whole text by `text` and puts the caret at `caret`.
KeyDecision rewrite(KeystrokeField &field, std::u32string_view text, std::size_t caret)
{
    field.setText(text);
    field.setCaret(caret);
    return KeyDecision::Swallow;
}

} // namespace

// Every read below sees the field as it was when the key was typed: the
// field is changed only as the last act before the keystroke is swallowed.
KeyDecision filterKey(KeystrokeField &field, char32_t &key)
{
    if (key == U',') {
        key = U'.';
    }

    const std::u32string text = field.text();
    const std::size_t selectionStart = field.selectionStart();
    const std::size_t selectionLength = field.selectionLength();
    const bool wholeTextSelected = text.size() == selectionLength; // also true for an empty field

    bool refused = !(isDigit(key) || key == U'.' || key == U'-');
    if (!refused) {
        // A minus sign only at the very start, and only one.
        if (key == U'-' && selectionStart > 0) {
            refused = true;
        }
        if (key == U'-' && text.starts_with(U'-')) {
            refused = true;
        } else {
            // Part of a number is being typed: the old results no longer hold.
            field.setCaption(ResultLine::lblT1, U"");
            field.setCaption(ResultLine::lblT2, U"");
        }

        const std::size_t pointIndex = text.find(U'.');
        if (key == U'.' && pointIndex != std::u32string::npos) {
            refused = true;
        }
        // At most four characters behind the point, when typing right of it.
        if (pointIndex != std::u32string::npos && pointIndex < selectionStart &&
            text.size() - (pointIndex + 1) >= 4) {
            refused = true;
        }

        if (wholeTextSelected && key != U'.') {
            return rewrite(field, std::u32string_view(&key, 1), 1);
        }

        // A lone zero gives way to what is typed, except a point behind it.
        if (!refused && text == U"0") {
            if (key != U'.') {
                return rewrite(field, std::u32string_view(&key, 1), 1);
            }
            if (selectionStart == 0) {
                return rewrite(field, U"0.", 2);
            }
        }
    }

    if (refused && key != Backspace) {
        field.beep();
        return KeyDecision::Swallow;
    }

    // Backspace leaves "0" rather than an empty field.
    if ((key == Backspace && text.size() == 1) || wholeTextSelected) {
        field.setText(U"0");
        return KeyDecision::Swallow;
    }
    return KeyDecision::Pass;
}

} // namespace teploty
