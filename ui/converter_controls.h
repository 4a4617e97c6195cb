#pragma once

#include "conversion/view.h"

class QLabel;
class QWidget;
class ResultAnnouncer;
namespace Ui {
class TForm1;
}

// The converter window's controls as the conversion and the keystroke filter
// see them: the field txtT, the three radio buttons and the four labels.
// Positions count characters, where Qt counts UTF-16 code units.
class ConverterControls final : public teploty::ConverterView, public teploty::KeystrokeField
{
public:
    explicit ConverterControls(Ui::TForm1 &ui) : m_ui(ui) {}

    // From then on, what the result lines say is told to screen readers
    // through a notification that is put on `window`, which owns it as it
    // owns the controls. Call it once the controls exist.
    void announceResultsOn(QWidget &window);

    std::u32string fieldText() const override;
    bool isChecked(teploty::ScaleButton button) const override;
    // Labels size themselves to their text; the top left corner stays.
    void setCaption(teploty::ScaleLabel label, std::u32string_view caption) override;
    void setCaption(teploty::ResultLine line, std::u32string_view caption) override;
    void setVisible(teploty::ResultLine line, bool visible) override;
    char32_t decimalSeparator() const override;

    std::u32string text() const override;
    std::size_t selectionStart() const override;
    std::size_t selectionLength() const override;
    void setText(std::u32string_view text) override;
    void setCaret(std::size_t index) override;
    void beep() override;

private:
    QLabel *label(teploty::ScaleLabel which);
    QLabel *label(teploty::ResultLine which);
    void resultLinesChanged();

    Ui::TForm1 &m_ui;
    // Owned by the window; none until announceResultsOn().
    ResultAnnouncer *m_announcer = nullptr;
};
