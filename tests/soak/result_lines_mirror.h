#pragma once

#include "conversion/conversion.h"
#include "tests/support/fake_view.h"

#include <QObject>
#include <QString>

class QLineEdit;

// The field's text and selection, with positions counted in characters.
struct FieldState
{
    std::u32string text;
    int selectionStart = 0;
    int selectionLength = 0;

    friend bool operator==(const FieldState &, const FieldState &) = default;
};

FieldState fieldState(const QLineEdit &field);
QString describe(const FieldState &state);

// What the result lines must show, kept beside the real window. It listens
// to the same signals as the window: every change of the field's text runs
// the core's conversion on a plain fake view, every scale picked runs the
// scale handler there, and every character about to be typed into the field
// first runs the keystroke filter on a plain fake field, whose blanking of
// the result lines goes to the fake view. The window must then show exactly
// what the fake view holds.
class ResultLinesMirror : public QObject
{
public:
    // Of the open converter window (tests/support/converter_windows.h).
    ResultLinesMirror();

    // Runs the filter for `character`, about to be typed into the field, on
    // a copy of the field, and returns what the field must then hold.
    FieldState expectTyped(char32_t character);

    // Empty while the window agrees with the mirror; else what differs.
    QString mismatch() const;

    // How many conversions met a value that is not a number: each must have
    // shown one error box.
    int invalidOperations() const { return m_invalidOperations; }

private:
    void converted(teploty::ConversionOutcome outcome);

    teploty::testing::FakeView m_view;
    bool m_anyConversion = false;
    int m_invalidOperations = 0;
};
