/*
 * Translates between the conversion's view, which works in UTF-32 characters, and Qt's widgets,
 * which hold UTF-16. Text, selection and button state are read from the widgets on each call, with
 * no copy kept here. Positions pass through charactersIn() on the way out and codeUnitsBefore() on
 * the way in. Changes to a result line go to its label first and then through resultLinesChanged()
 * to the announcer, if announceResultsOn() has made one.
 */
#include "ui/converter_controls.h"

#include "ui/result_announcer.h"
#include "ui/ui_main.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLocale>

namespace {

QString toQString(std::u32string_view text)
{
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// Counting after conversion to UTF-32 makes a surrogate pair one character: a letter and a pair
// are three code units but give 2.
std::size_t charactersIn(QStringView text)
{
    return std::size_t(text.toUcs4().size());
}

// A label takes the size of its new text, its top left corner staying.
void setSizedText(QLabel &label, std::u32string_view caption)
{
    label.setText(toQString(caption));
    label.adjustSize();
}

// Steps over whole characters, so the result never splits a surrogate pair: for a letter, a pair
// and a letter, 2 characters give 3 units. A lone surrogate counts as one, and an index past the
// end gives text.size().
qsizetype codeUnitsBefore(const QString &text, std::size_t characters)
{
    qsizetype units = 0;
    for (; characters > 0 && units < text.size(); --characters) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return units;
}

} // namespace

std::u32string ConverterControls::fieldText() const
{
    return text();
}

bool ConverterControls::isChecked(teploty::ScaleButton button) const
{
    // The buttons' ids in their group are their scales.
    return m_ui.scales->checkedId() == int(button);
}

void ConverterControls::announceResultsOn(QWidget &window)
{
    m_announcer = new ResultAnnouncer(*m_ui.lblT2, *m_ui.lblT1, &window);
}

// The callers dereference the result unchecked, so a value they pass needs a case here.
QLabel *ConverterControls::label(teploty::ScaleLabel which)
{
    switch (which) {
    case teploty::ScaleLabel::lblT:
        return m_ui.lblT;
    case teploty::ScaleLabel::lblTx:
        return m_ui.lblTx;
    }
    return nullptr;
}

QLabel *ConverterControls::label(teploty::ResultLine which)
{
    switch (which) {
    case teploty::ResultLine::lblT1:
        return m_ui.lblT1;
    case teploty::ResultLine::lblT2:
        return m_ui.lblT2;
    }
    return nullptr;
}

void ConverterControls::setCaption(teploty::ScaleLabel which, std::u32string_view caption)
{
    setSizedText(*label(which), caption);
}

void ConverterControls::setCaption(teploty::ResultLine which, std::u32string_view caption)
{
    setSizedText(*label(which), caption);
    resultLinesChanged();
}

void ConverterControls::setVisible(teploty::ResultLine which, bool visible)
{
    label(which)->setVisible(visible);
    resultLinesChanged();
}

void ConverterControls::resultLinesChanged()
{
    if (m_announcer)
        m_announcer->resultLinesChanged();
}

char32_t ConverterControls::decimalSeparator() const
{
    // Qt gives the separator as a string; its first character is used, or a full stop if it is
    // empty.
    return QLocale::system().decimalPoint().toUcs4().value(0, U'.');
}

std::u32string ConverterControls::text() const
{
    return m_ui.txtT->text().toStdU32String();
}

std::size_t ConverterControls::selectionStart() const
{
    const QLineEdit *const field = m_ui.txtT;
    // QLineEdit reports -1 as the start when nothing is selected, which first() cannot take, so
    // the caret position stands in.
    const qsizetype start = field->hasSelectedText() ? field->selectionStart() : field->cursorPosition();
    return charactersIn(QStringView(field->text()).first(start));
}

std::size_t ConverterControls::selectionLength() const
{
    const QLineEdit *const field = m_ui.txtT;
    if (!field->hasSelectedText())
        return 0;
    return charactersIn(QStringView(field->text()).sliced(field->selectionStart(), field->selectionLength()));
}

void ConverterControls::setText(std::u32string_view text)
{
    const QString replacement = toQString(text);
    // Equal text leaves the caret and selection alone and runs no change handler.
    if (replacement == m_ui.txtT->text())
        return;
    // Runs the change handler before it returns; setText leaves the caret at the end.
    m_ui.txtT->setText(replacement);
    m_ui.txtT->setCursorPosition(0);
}

void ConverterControls::setCaret(std::size_t index)
{
    m_ui.txtT->setCursorPosition(int(codeUnitsBefore(m_ui.txtT->text(), index)));
}

void ConverterControls::beep()
{
    QApplication::beep();
}
