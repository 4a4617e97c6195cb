#include "tests/soak/result_lines_mirror.h"

#include "conversion/keystroke_filter.h"
#include "tests/support/converter_windows.h"
#include "tests/support/fake_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using teploty::ResultLine;
using teploty::ScaleButton;

namespace {

constexpr ScaleButton kScales[] = {ScaleButton::chkTK, ScaleButton::chkTC, ScaleButton::chkTF};

// The field as the filter sees it. Its change event does nothing here: the
// real field's change reaches the mirror through the window's own signal.
class QuietField : public teploty::testing::FakeField
{
public:
    using FakeField::FakeField;

protected:
    void changed() override {}
};

// The text in quotes, with every character outside printable ASCII as its
// code, so that a failure reads the same whatever the terminal shows.
QString quoted(const std::u32string &text)
{
    QString shown(QLatin1Char('"'));
    for (const char32_t c : text)
        shown += c >= 0x20 && c < 0x7F ? QString(QChar(c))
                                       : QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0'));
    return shown + QLatin1Char('"');
}

} // namespace

FieldState fieldState(const QLineEdit &field)
{
    // Qt counts UTF-16 units; a character beyond the BMP takes two.
    const QString text = field.text();
    const auto characters = [&text](qsizetype from, qsizetype units) {
        return int(QStringView(text).sliced(from, units).toUcs4().size());
    };
    if (field.hasSelectedText())
        return {text.toStdU32String(), characters(0, field.selectionStart()),
                characters(field.selectionStart(), field.selectionLength())};
    return {text.toStdU32String(), characters(0, field.cursorPosition()), 0};
}

QString describe(const FieldState &state)
{
    return QStringLiteral("%1 from %2, %3 selected")
        .arg(quoted(state.text))
        .arg(state.selectionStart)
        .arg(state.selectionLength);
}

ResultLinesMirror::ResultLinesMirror() : m_view(field()->text().toStdU32String())
{
    // The window starts with both lines hidden, holding their design captions.
    m_view.captions[ResultLine::lblT1] = label("lblT1")->text().toStdU32String();
    m_view.captions[ResultLine::lblT2] = label("lblT2")->text().toStdU32String();
    for (const ScaleButton scale : kScales)
        if (button(scale)->isChecked())
            m_view.checked = scale;

    connect(field(), &QLineEdit::textChanged, this, [this](const QString &text) {
        m_view.field = text.toStdU32String();
        converted(teploty::convert(m_view));
    });
    for (const ScaleButton scale : kScales)
        connect(button(scale), &QRadioButton::toggled, this, [this, scale](bool checked) {
            if (!checked)
                return;
            m_view.checked = scale;
            converted(teploty::pickScale(m_view, scale));
        });
}

void ResultLinesMirror::converted(teploty::ConversionOutcome outcome)
{
    m_anyConversion = true;
    m_invalidOperations += outcome == teploty::ConversionOutcome::InvalidOperation;
    // The fake view logs every write; the mirror needs only the last state,
    // and a log that grew with the steps would hide a leak of the window.
    m_view.log.clear();
}

FieldState ResultLinesMirror::expectTyped(char32_t character)
{
    const FieldState before = fieldState(*field());
    QuietField field(before.text, std::size_t(before.selectionStart), std::size_t(before.selectionLength));
    field.lower = m_view.captions[ResultLine::lblT1];
    field.upper = m_view.captions[ResultLine::lblT2];
    if (teploty::filterKey(field, character) == teploty::KeyDecision::Pass)
        field.insert(character);
    m_view.captions[ResultLine::lblT1] = field.lower;
    m_view.captions[ResultLine::lblT2] = field.upper;
    return {field.text(), int(field.selectionStart()), int(field.selectionLength())};
}

QString ResultLinesMirror::mismatch() const
{
    QStringList differences;
    const std::u32string text = field()->text().toStdU32String();
    if (text != m_view.field)
        differences << QStringLiteral("the field holds %1 but the last conversion read %2")
                           .arg(quoted(text), quoted(m_view.field));

    const std::pair<ResultLine, const QLabel *> lines[] = {{ResultLine::lblT1, label("lblT1")},
                                                           {ResultLine::lblT2, label("lblT2")}};
    for (const auto &[line, label] : lines) {
        const QString name = QString::fromStdString(teploty::testing::FakeView::name(line));
        const std::u32string caption = label->text().toStdU32String();
        if (caption != m_view.captions.at(line))
            differences << QStringLiteral("%1 reads %2, not %3")
                               .arg(name, quoted(caption), quoted(m_view.captions.at(line)));
        if (label->isVisible() != m_view.visible.at(line))
            differences << QStringLiteral("%1 is %2").arg(name, label->isVisible() ? "shown" : "hidden");
        // Once anything has run, the lines are hidden exactly while the field
        // holds a lone minus sign.
        if (m_anyConversion && label->isVisible() != (text != U"-"))
            differences << QStringLiteral("%1 is %2 beside the field text %3")
                               .arg(name, label->isVisible() ? "shown" : "hidden", quoted(text));
    }
    return differences.join(QStringLiteral("; "));
}
