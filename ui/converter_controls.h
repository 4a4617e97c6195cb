#pragma once

#include "conversion/view.h"

class QLabel;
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
    explicit ConverterControls(const Ui::TForm1 &ui) : m_ui(ui) {}

    // Every change of a result line is told to `announcer` from then on.
    void announceResultsThrough(ResultAnnouncer &announcer) { m_announcer = &announcer; }

    std::u32string fieldText() const override;
    bool isChecked(teploty::ScaleButton button) const override;
    // Labels size themselves to their text; the top left corner stays.
    void setCaption(teploty::Label label, std::u32string_view caption) override;
    void setVisible(teploty::Label resultLine, bool visible) override;
    char32_t decimalSeparator() const override;

    std::u32string text() const override;
    std::size_t selectionStart() const override;
    std::size_t selectionLength() const override;
    void setText(std::u32string_view text) override;
    void setCaret(std::size_t index) override;
    void beep() override;

private:
    QLabel *label(teploty::Label which) const;
    void resultLinesChanged(teploty::Label changed);

    const Ui::TForm1 &m_ui;
    ResultAnnouncer *m_announcer = nullptr;
};
