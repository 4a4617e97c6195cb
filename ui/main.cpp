#include "ui/main.h"

#include "conversion/conversion.h"
#include "conversion/keystroke_filter.h"
#include "ui/looks/caption_left_style.h"
#include "ui/looks/colours.h"
#include "ui/looks/fixed_looks.h"
#include "ui/looks/sunken_frame_style.h"
#include "ui/platform/error_box.h"
#include "ui/platform/termination.h"
#include "ui/sound/commentary.h"
#include "ui/ui_main.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <optional>
#include <utility>

TForm1 *Form1 = nullptr;

namespace {

void reportOutcome(teploty::ConversionOutcome outcome)
{
    // The core returns rather than throws here: an exception must not unwind
    // through the signal that ran the handler.
    if (outcome == teploty::ConversionOutcome::InvalidOperation)
        showErrorBox(QStringLiteral("Invalid floating point operation"));
}

// The character that a key press types into the field, as a Windows edit
// field receives it (Backspace 8, Enter 13, Escape 27, Ctrl+A to Ctrl+Z 1 to
// 26); nothing for keys that only move the caret, delete or move the focus.
std::optional<char32_t> typedCharacter(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const bool control = modifiers & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::nullopt;
    case Qt::Key_Backspace:
        return control ? U'\x7F' : U'\b';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return U'\r';
    case Qt::Key_Escape:
        return U'\x1B';
    default:
        break;
    }
    if (control) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return char32_t(event.key() - Qt::Key_A + 1);
        return std::nullopt;
    }
    // Keys such as Delete come with a control character as their text.
    const QList<uint> text = event.text().toUcs4();
    if (text.size() != 1 || QChar::category(char32_t(text.front())) == QChar::Other_Control)
        return std::nullopt;
    return char32_t(text.front());
}

// Whether the field itself would insert the key's text.
bool insertsText(const QKeyEvent &event)
{
    const QString text = event.text();
    return !text.isEmpty() && QChar::category(text.toUcs4().front()) != QChar::Other_Control;
}

} // namespace

QPoint centredPosition(const QRect &screen, const QSize &size)
{
    return screen.topLeft() + QPoint(std::max(0, (screen.width() - size.width()) / 2),
                                     std::max(0, (screen.height() - size.height()) / 2));
}

TForm1::TForm1(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TForm1>()), m_commentary(new Commentary(this))
{
    // Every caption and the field use Arial 27 pixels high; a Designer
    // description can only give sizes in points.
    QFont textFont(QStringLiteral("Arial"));
    textFont.setPixelSize(27);
    setFont(textFont);
    ui->setupUi(this);

    auto *const radioStyle = new CaptionLeftStyle;
    radioStyle->setParent(this);
    // The radio buttons form one group whose id for each button is its scale.
    for (const auto &[button, scale] : {std::pair{ui->chkTK, teploty::ScaleButton::chkTK},
                                        std::pair{ui->chkTC, teploty::ScaleButton::chkTC},
                                        std::pair{ui->chkTF, teploty::ScaleButton::chkTF}})
        ui->scales->setId(button, int(scale));
    for (QAbstractButton *const button : ui->scales->buttons())
        button->setStyle(radioStyle);
    auto *const fieldStyle = new SunkenFrameStyle;
    fieldStyle->setParent(this);
    ui->txtT->setStyle(fieldStyle);
    makeCheckedButtonTheTabStop();
    // The commentary buttons start with copies of the black pictures.
    ui->Image21->setPicture(ui->Kom->picture());
    ui->Image22->setPicture(ui->KomNop->picture());
    m_controls.announceResultsOn(*this);

    // Every character typed into the field goes through the keystroke filter,
    // composed characters included.
    ui->txtT->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui->txtT->installEventFilter(this);

    // The state from the description is in place; only now do the handlers
    // listen, so building the window runs none of them.
    connect(ui->scales, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            scaleChecked(teploty::ScaleButton(id));
    });
    connect(ui->txtT, &QLineEdit::textChanged, this, &TForm1::txtTChange);
    connect(ui->Image2, &TImage::clicked, this, &TForm1::Image2Click);
    connect(ui->Image21, &TImage::clicked, this, &TForm1::Image3Click);
    connect(ui->Image22, &TImage::clicked, this, &TForm1::Image4Click);
    connect(ui->Image21, &TImage2::mouseEntered, this, &TForm1::Image21MouseEnter);
    connect(ui->Image21, &TImage2::mouseLeft, this, &TForm1::Image21MouseLeave);
    connect(ui->Image22, &TImage2::mouseLeft, this, &TForm1::Image22MouseLeave);
    connect(ui->Image22, &TImage2::mouseEntered, this, &TForm1::Image22MouseEnter);

    FormCreate();
}

// The controls themselves are children of the window; this frees only their table.
TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    // Qt composes every window off screen in its backing store and puts it
    // on screen in one step: the window is double-buffered already.
    fixLooks(*this, Colours::Window);
    setAutoFillBackground(true);
}

void TForm1::scaleChecked(teploty::ScaleButton scale)
{
    switch (scale) {
    case teploty::ScaleButton::chkTK:
        chkTKClick();
        break;
    case teploty::ScaleButton::chkTC:
        chkTCClick();
        break;
    case teploty::ScaleButton::chkTF:
        chkTFClick();
        break;
    }
}

void TForm1::chkTCClick()
{
    reportOutcome(teploty::pickScale(m_controls, teploty::ScaleButton::chkTC));
}

void TForm1::chkTKClick()
{
    reportOutcome(teploty::pickScale(m_controls, teploty::ScaleButton::chkTK));
}

void TForm1::chkTFClick()
{
    reportOutcome(teploty::pickScale(m_controls, teploty::ScaleButton::chkTF));
}

void TForm1::Image2Click()
{
    endProgram();
}

void TForm1::FormCloseQuery()
{
    endProgram();
}

void TForm1::txtTKeyPress(char32_t key)
{
    if (teploty::filterKey(m_controls, key) == teploty::KeyDecision::Swallow)
        return;
    // The key may have been replaced (a comma by a point), so the field gets
    // the filter's character rather than the key press.
    if (key == U'\b')
        ui->txtT->backspace();
    else
        ui->txtT->insert(QString::fromUcs4(&key, 1));
}

void TForm1::txtTChange()
{
    reportOutcome(teploty::convert(m_controls));
}

void TForm1::Image4Click()
{
    m_commentary->stop();
}

void TForm1::Image3Click()
{
    m_commentary->play();
}

// The red pictures are a row shorter than the black ones; each button takes
// its picture's size, so it is a pixel shorter while red.
void TForm1::Image21MouseEnter(QObject *)
{
    ui->Image21->setPicture(ui->KomCer->picture());
}

void TForm1::Image21MouseLeave(QObject *)
{
    ui->Image21->setPicture(ui->Kom->picture());
}

void TForm1::Image22MouseLeave(QObject *)
{
    ui->Image22->setPicture(ui->KomNop->picture());
}

void TForm1::Image22MouseEnter(QObject *)
{
    ui->Image22->setPicture(ui->KomCerNop->picture());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui->txtT)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::InputMethod: {
        // Dead keys, compose sequences and input methods send their
        // characters as input-method text even to a field that asks for
        // none: each one is typed through the filter, and text still being
        // composed never shows.
        const QString committed = static_cast<const QInputMethodEvent *>(event)->commitString();
        for (const char32_t key : committed.toUcs4())
            txtTKeyPress(key);
        return true;
    }
    case QEvent::FocusIn: {
        // The field's whole text is selected whenever it gains the focus
        // other than by a click: by Tab, and also when the window is
        // activated again.
        const Qt::FocusReason reason = static_cast<const QFocusEvent &>(*event).reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
            ui->txtT->selectAll();
        break;
    }
    case QEvent::KeyPress: {
        const auto &keyEvent = static_cast<const QKeyEvent &>(*event);
        if (const std::optional<char32_t> key = typedCharacter(keyEvent)) {
            txtTKeyPress(*key);
            return true;
        }
        // Text that is no typed character (Alt+5, say) must not reach the
        // field past the filter; keys that edit or move the caret still do.
        if (insertsText(keyEvent))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::focusNextPrevChild(bool next)
{
    makeCheckedButtonTheTabStop();
    return QWidget::focusNextPrevChild(next);
}

void TForm1::makeCheckedButtonTheTabStop()
{
    // Qt makes the last focused button of a group its tab stop, which is not
    // always the checked one (a press dragged off a button focuses it only).
    for (QAbstractButton *const button : ui->scales->buttons())
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TForm1::focusField()
{
    // Other than by a click, so the field's whole text is selected; and
    // selected too where the field has the focus already.
    ui->txtT->setFocus(Qt::OtherFocusReason);
    ui->txtT->selectAll();
}

void TForm1::closeEvent(QCloseEvent *)
{
    FormCloseQuery();
}
