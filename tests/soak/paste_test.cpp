// Hostile texts pasted into the temperature field of the real window: a
// million characters (cut at the field's limit), and every byte value alone
// and together. The paste
// bypasses the keystroke filter, so anything can reach the conversion.
#include "tests/soak/result_lines_mirror.h"
#include "tests/support/converter_windows.h"
#include "ui/platform/error_box.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>
#include <optional>

namespace {

constexpr qsizetype kMillion = 1'000'000;
// The most characters the field holds, as an edit field on Windows and in
// Qt does unless told otherwise; a longer paste is cut there.
constexpr int kFieldLimit = 32767;

// A million characters from every corner of Unicode: digits and signs that
// the parse reads, control characters, letters of several scripts, marks
// that combine, text written right to left, and characters beyond the BMP.
QString millionOfJunk()
{
    const char32_t pool[] = {
        U'0',      U'5',      U'9',      U'.',      U',',      U'-',          U'+',          U'e',
        U'E',      U'x',      U' ',      U'\t',     U'\n',     U'\r',         U'\0',         U'\x7F',
        U'\x85',   U'\xA0',   U'°',      U'č',      U'Ž',      U'\u0301',     U'\u05D0',     U'\u0663',
        U'\u202E', U'\u200D', U'\uFEFF', U'\uFFFD', U'\u4E2D', U'\U0001D7D3', U'\U0001F321', U'\U0010FFFF'};
    QRandomGenerator random(2024);
    QString text;
    text.reserve(2 * kMillion);
    while (text.size() < kMillion) {
        const char32_t c = pool[random.bounded(int(std::size(pool)))];
        text += QString::fromUcs4(&c, 1);
    }
    text.truncate(kMillion);
    return text;
}

// The field's own menu, opened with the right mouse button; its Paste
// item pastes the clipboard.
void pasteThroughContextMenu(QLineEdit *field)
{
    // Through the window, as the X server delivers the click, so that the
    // press becomes a request for the menu.
    QWidget *const window = field->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                      field->mapTo(window, field->rect().center()));
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    // Qt's menu, untranslated here, names its items in English.
    QAction *paste = nullptr;
    for (QAction *const action : menu->actions())
        if (action->text().startsWith(QLatin1StringView("&Paste")))
            paste = action;
    QVERIFY2(paste && paste->isEnabled(), "the field's menu offers no Paste");
    paste->trigger();
    menu->close();
}

} // namespace

class PasteTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void millionCharacters_data();
    void millionCharacters();
    void everyByteValueAlone_data();
    void everyByteValueAlone();
    void allTogether_data();
    void allTogether();

private:
    // Pastes `clip` into the field, which holds `before` with the caret at
    // `caret` (the whole text selected when there is none), and checks that
    // the field took it and the result lines agree with the field.
    void paste(const QString &before, std::optional<int> caret, const QString &clip);
    void verifyResultLines();

    std::unique_ptr<ConverterWindows> m_windows;
    std::unique_ptr<ResultLinesMirror> m_mirror;
};

void PasteTest::init()
{
    m_windows = std::make_unique<ConverterWindows>();
    QVERIFY(m_windows->open());
    m_mirror = std::make_unique<ResultLinesMirror>();
}

void PasteTest::cleanup()
{
    m_mirror.reset();
    m_windows.reset();
}

void PasteTest::verifyResultLines()
{
    const QString mismatch = m_mirror->mismatch();
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QCOMPARE(m_windows->errorBoxes.count(), m_mirror->invalidOperations());

    // The window still turns its event loop and paints the field.
    bool turned = false;
    QTimer::singleShot(0, this, [&turned] { turned = true; });
    QCoreApplication::processEvents();
    QVERIFY(turned);
    QVERIFY(!field()->window()->grab().isNull());
}

void PasteTest::paste(const QString &before, std::optional<int> caret, const QString &clip)
{
    QLineEdit *const field = ::field();
    field->setFocus(Qt::MouseFocusReason);
    field->setText(before);
    if (caret)
        field->setCursorPosition(*caret);
    else
        field->selectAll();
    const int at = caret.value_or(0);
    QString expected = before;
    expected.replace(at, caret ? 0 : before.size(), clip);

    QGuiApplication::clipboard()->setText(clip);
    field->paste();
    QCOMPARE(field->text(), expected);
    verifyResultLines();
}

void PasteTest::millionCharacters_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    const QString digits(kMillion, QLatin1Char('7'));
    QTest::newRow("digits over the whole text") << digits << "273.15" << -1 << "t = INF °C"
                                                << "t = INF °F";
    QTest::newRow("digits behind 0.") << digits << "0." << 2 << "t = -272,37 °C"
                                      << "t = -458,27 °F";
    QTest::newRow("minus signs") << QString(kMillion, QLatin1Char('-')) << "" << 0 << "t = -273,15 °C"
                                 << "t = -459,67 °F";
    QTest::newRow("junk over the whole text") << millionOfJunk() << "273.15" << -1 << ""
                                              << "";
    QTest::newRow("junk behind 12") << QStringLiteral("abc") + millionOfJunk() << "12" << 2
                                    << "t = -261,15 °C"
                                    << "t = -438,07 °F";
}

void PasteTest::millionCharacters()
{
    QFETCH(QString, clip);
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QLineEdit *const field = ::field();
    field->setFocus(Qt::MouseFocusReason);
    // The menu opens on a field that has the keyboard, in the active window.
    QTRY_VERIFY(field->hasFocus());
    field->setText(before);
    if (caret < 0)
        field->selectAll();
    else
        field->setCursorPosition(caret);

    // The field takes as much of the paste as its limit leaves room for.
    QGuiApplication::clipboard()->setText(clip);
    pasteThroughContextMenu(field);
    if (QTest::currentTestFailed())
        return;
    QString expected = before;
    if (caret < 0)
        expected = clip.left(kFieldLimit);
    else
        expected.insert(caret, clip.left(kFieldLimit - before.size()));
    QCOMPARE(field->text().size(), kFieldLimit);
    QVERIFY(field->text() == expected);
    verifyResultLines();
    // Where the text makes a simple case, the captions are known outright.
    if (!upper.isEmpty()) {
        QCOMPARE(label("lblT2")->text(), upper);
        QCOMPARE(label("lblT1")->text(), lower);
    }

    // A second paste replaces a selection in the middle of the full field,
    // which leaves room for only as much as the selection held.
    const QString full = field->text();
    const int middle = int(full.size() / 2);
    field->setSelection(middle, 3);
    QGuiApplication::clipboard()->setText(clip.left(1000));
    field->paste();
    QVERIFY(field->text() == full.left(middle) + clip.left(3) + full.mid(middle + 3));
    verifyResultLines();
}

void PasteTest::everyByteValueAlone_data()
{
    QTest::addColumn<QString>("character");
    for (char32_t value = 0; value <= 0xFF; ++value)
        QTest::addRow("U+%04X", unsigned(value)) << QString::fromUcs4(&value, 1);
    QTest::newRow("minus sign U+2212") << QStringLiteral("\u2212");
    QTest::newRow("Arabic-Indic three") << QStringLiteral("\u0663");
    QTest::newRow("fullwidth five") << QStringLiteral("\uFF15");
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFF");
    QTest::newRow("replacement character") << QStringLiteral("\uFFFD");
    QTest::newRow("noncharacter U+FFFF") << QString(QChar(0xFFFF));
    QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
    QTest::newRow("lone low surrogate") << QString(QChar(0xDC00));
    QTest::newRow("mathematical bold five") << QStringLiteral("\U0001D7D3");
    QTest::newRow("thermometer") << QStringLiteral("\U0001F321");
    QTest::newRow("last code point") << QStringLiteral("\U0010FFFF");
}

void PasteTest::everyByteValueAlone()
{
    QFETCH(QString, character);
    // Alone in the field, behind a number, before a number, and into the
    // middle of one.
    paste(QStringLiteral("273.15"), std::nullopt, character);
    paste(QStringLiteral("12,5"), 4, character);
    paste(QStringLiteral("-5"), 0, character);
    paste(QStringLiteral("1e3"), 2, character);
    // And the lone minus sign, which hides the lines, left by a paste.
    paste(QStringLiteral("-"), 1, character);
}

void PasteTest::allTogether_data()
{
    QTest::addColumn<QString>("clip");
    QString ascending;
    for (char32_t value = 0; value <= 0xFF; ++value)
        ascending += QString::fromUcs4(&value, 1);
    QString descending(ascending);
    std::reverse(descending.begin(), descending.end());
    const QString beyond = QStringLiteral("\u2212\u0663\uFF15\uFEFF\uFFFD\U0001D7D3\U0001F321") +
                           QChar(0xD800) + QChar(0xDC00) + QChar(0xFFFF);
    QTest::newRow("0x00 to 0xFF") << ascending;
    QTest::newRow("0xFF down to 0x00") << descending;
    QTest::newRow("a number, then every byte") << QStringLiteral("-12.5e1") + ascending;
    QTest::newRow("white space, then a number, then every byte")
        << QStringLiteral(" \t\n\v\f\r+7,25") + descending;
    QTest::newRow("beyond Latin-1") << beyond;
    QTest::newRow("a number between lone surrogates")
        << QString(QChar(0xDBFF)) + QStringLiteral("300") + QChar(0xDFFF);
    QTest::newRow("not a number, then every byte") << QStringLiteral("+NAN") + ascending;
    QTest::newRow("everything") << QStringLiteral("+INF") + ascending + beyond + descending;
    QTest::newRow("minus infinity, then everything") << QStringLiteral("-INF") + beyond + ascending;
}

void PasteTest::allTogether()
{
    QFETCH(QString, clip);
    for (QRadioButton *const scale :
         {button(teploty::ScaleButton::chkTK), button(teploty::ScaleButton::chkTC),
          button(teploty::ScaleButton::chkTF)}) {
        QTest::mouseClick(scale, Qt::LeftButton);
        paste(QStringLiteral("273.15"), std::nullopt, clip);
        paste(QStringLiteral("5"), 1, clip);
        paste(QStringLiteral("1"), 0, clip);
    }
}

int main(int argc, char *argv[])
{
    // The program's own application object, which shows an exception that
    // escapes a handler in the error box.
    Application application(argc, argv);
    PasteTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "paste_test.moc"
