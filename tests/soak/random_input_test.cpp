// Ten thousand random keystrokes and clicks, from a fixed seed, delivered to
// the real window as the X server would deliver them. After every step the
// result lines must agree with the field, and the heap must not grow with
// the number of steps.
#include "tests/soak/heap_in_use.h"
#include "tests/soak/result_lines_mirror.h"
#include "tests/support/converter_windows.h"
#include "ui/main.h"
#include "ui/platform/error_box.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <deque>
#include <optional>
#include <random>

namespace {

// Steps and seed can be changed for a longer run or under valgrind.
int environmentNumber(const char *name, int otherwise)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : otherwise;
}

struct Keystroke
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The character that the key types, as the keystroke filter must see
    // it; none for keys that move the caret, delete, paste or move the focus.
    std::optional<char32_t> typed;
};

// Texts that another program might have left on the clipboard, among them
// characters beyond the BMP, a lone surrogate and a combining accent, which
// make Qt's positions differ from the filter's.
const QString kClipboardTexts[] = {
    QStringLiteral("12"),         QStringLiteral("-7"),
    QStringLiteral(",5"),         QStringLiteral("."),
    QStringLiteral("-"),          QStringLiteral("+"),
    QStringLiteral("e3"),         QStringLiteral("E-2"),
    QStringLiteral("1e400"),      QStringLiteral("INF"),
    QStringLiteral("NAN"),        QStringLiteral("+NAN"),
    QStringLiteral("-NAN"),       QStringLiteral("x"),
    QStringLiteral(" "),          QStringLiteral("0x1F"),
    QStringLiteral("273,15"),     QStringLiteral("°"),
    QStringLiteral("č"),          QString(),
    QStringLiteral("\U0001D7D3"), QStringLiteral("4\U0001F321"),
    QString(QChar(0xD83C)),       QStringLiteral("e\u0301"),
};

class RandomInput
{
public:
    explicit RandomInput(unsigned seed) : m_random(seed) {}

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    bool coin() { return below(2) == 1; }

    Keystroke keystroke()
    {
        constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers shift = coin() ? Qt::ShiftModifier : Qt::NoModifier;
        switch (below(20)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5: {
            const int digit = below(10);
            return {Qt::Key(Qt::Key_0 + digit), none, char32_t(U'0' + digit)};
        }
        case 6:
            return {Qt::Key_Period, none, U'.'};
        case 7:
            return {Qt::Key_Comma, none, U','};
        case 8:
            return {Qt::Key_Minus, none, U'-'};
        case 9:
            return {Qt::Key_Backspace, none, U'\b'};
        case 10:
            return {Qt::Key_Delete, none, std::nullopt};
        case 11: {
            const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
            return {moves[below(4)], shift, std::nullopt};
        }
        case 12: {
            const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            return {moves[below(4)], shift, std::nullopt};
        }
        case 13: {
            const int letter = below(26);
            return {Qt::Key(Qt::Key_A + letter), none, char32_t(U'a' + letter)};
        }
        case 14: {
            const Qt::Key keys[] = {Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_A};
            const Qt::Key key = keys[below(5)];
            return {key, Qt::ControlModifier, char32_t(key - Qt::Key_A + 1)};
        }
        case 15: {
            const Keystroke keys[] = {
                {Qt::Key_Return, none, U'\r'}, {Qt::Key_Escape, none, U'\x1B'}, {Qt::Key_Space, none, U' '}};
            return keys[below(3)];
        }
        case 16:
            // Paste, copy and cut by the keys that type no character.
            switch (below(3)) {
            case 0:
                return {Qt::Key_Insert, Qt::ShiftModifier, std::nullopt};
            case 1:
                return {Qt::Key_Insert, Qt::ControlModifier, std::nullopt};
            default:
                return {Qt::Key_Delete, Qt::ShiftModifier, std::nullopt};
            }
        case 17:
            return {Qt::Key_Tab, shift, std::nullopt};
        default: {
            const int digit = below(10);
            return {Qt::Key(Qt::Key_0 + digit), none, char32_t(U'0' + digit)};
        }
        }
    }

private:
    std::mt19937 m_random;
};

} // namespace

class RandomInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keystrokesAndClicks();

private:
    // One random step; empty, or what went wrong.
    QString step();
    QString typeKey(const Keystroke &keystroke);
    QString clickIntoField();
    QString clickScale();

    std::unique_ptr<ConverterWindows> m_windows;
    std::unique_ptr<ResultLinesMirror> m_mirror;
    std::unique_ptr<RandomInput> m_random;
    std::deque<QString> m_recent;
};

void RandomInputTest::initTestCase()
{
    // What Qt loads on first use and keeps, loaded before any heap is
    // measured: the fonts for every character the soak can bring in, and
    // the error box with its pictures. A first use is no leak.
    ConverterWindows windows;
    QVERIFY(windows.open());
    QString everything;
    for (const QString &text : kClipboardTexts)
        everything += text;
    field()->setText(everything);
    QVERIFY(!field()->window()->grab().isNull());
    field()->setText(QStringLiteral("+NAN"));
    QCOMPARE(windows.errorBoxes.count(), 1);
}

void RandomInputTest::init()
{
    m_windows = std::make_unique<ConverterWindows>();
    QVERIFY(m_windows->open());
    m_mirror = std::make_unique<ResultLinesMirror>();
    QGuiApplication::clipboard()->clear();
}

void RandomInputTest::cleanup()
{
    m_mirror.reset();
    m_windows.reset();
}

QString RandomInputTest::typeKey(const Keystroke &keystroke)
{
    QWidget *const target = QApplication::focusWidget();
    if (!target)
        return QStringLiteral("no control has the focus");
    m_recent.back() += QStringLiteral(" to %1").arg(target->objectName());

    // Only a character typed into the field goes through the filter.
    std::optional<FieldState> expected;
    if (target == field() && keystroke.typed)
        expected = m_mirror->expectTyped(*keystroke.typed);
    const FieldState before = fieldState(*field());
    QTest::keyClick(target, keystroke.key, keystroke.modifiers);
    const FieldState after = fieldState(*field());
    if (expected && after != *expected)
        return QStringLiteral("the field went from %1 to %2, not %3")
            .arg(describe(before), describe(after), describe(*expected));
    if (target != field() && after.text != before.text)
        return QStringLiteral("a key to %1 changed the field").arg(target->objectName());
    return {};
}

QString RandomInputTest::clickIntoField()
{
    QLineEdit *const field = ::field();
    const QPoint at(2 + m_random->below(field->width() - 4), field->height() / 2);
    switch (m_random->below(6)) {
    case 0:
        m_recent.back() = QStringLiteral("double-click into the field at %1").arg(at.x());
        QTest::mouseDClick(field, Qt::LeftButton, {}, at);
        break;
    case 1:
        // Pastes the text last selected, as X does.
        m_recent.back() = QStringLiteral("middle click into the field at %1").arg(at.x());
        QTest::mouseClick(field, Qt::MiddleButton, {}, at);
        break;
    case 2: {
        const QPoint to(2 + m_random->below(field->width() - 4), at.y());
        m_recent.back() = QStringLiteral("drag in the field from %1 to %2").arg(at.x()).arg(to.x());
        QTest::mousePress(field, Qt::LeftButton, {}, at);
        QTest::mouseMove(field, to);
        QTest::mouseRelease(field, Qt::LeftButton, {}, to);
        break;
    }
    default:
        m_recent.back() = QStringLiteral("click into the field at %1").arg(at.x());
        QTest::mouseClick(field, Qt::LeftButton, {}, at);
        break;
    }
    return {};
}

QString RandomInputTest::clickScale()
{
    const teploty::ScaleButton scales[] = {teploty::ScaleButton::chkTK, teploty::ScaleButton::chkTC,
                                           teploty::ScaleButton::chkTF};
    QRadioButton *const button = ::button(scales[m_random->below(3)]);
    m_recent.back() = QStringLiteral("click on %1").arg(button->objectName());
    QTest::mouseClick(button, Qt::LeftButton);
    if (!button->isChecked())
        return QStringLiteral("the click left %1 unchecked").arg(button->objectName());
    return {};
}

QString RandomInputTest::step()
{
    m_recent.emplace_back();
    if (m_recent.size() > 40)
        m_recent.pop_front();
    const int kind = m_random->below(100);
    if (kind < 8)
        return clickIntoField();
    if (kind < 11)
        return clickScale();
    if (kind < 12) {
        const QString &text = kClipboardTexts[m_random->below(int(std::size(kClipboardTexts)))];
        m_recent.back() = QStringLiteral("clipboard set to \"%1\"").arg(text);
        QGuiApplication::clipboard()->setText(text);
        return {};
    }
    const Keystroke keystroke = m_random->keystroke();
    m_recent.back() = QKeySequence(keystroke.key | keystroke.modifiers).toString();
    return typeKey(keystroke);
}

void RandomInputTest::keystrokesAndClicks()
{
    const int steps = environmentNumber("SOAK_STEPS", 10'000);
    const unsigned seed = unsigned(environmentNumber("SOAK_SEED", 20'240'517));
    m_random = std::make_unique<RandomInput>(seed);
    // The heap is compared from when the caches of text layouts and glyphs
    // have filled, after a fifth of the steps, to the end.
    const int warm = steps / 5;
    std::size_t baseline = 0;
    int baselineBoxes = 0;

    for (int i = 1; i <= steps; ++i) {
        const int boxesBefore = m_windows->errorBoxes.count();
        QString failure = step();
        QCoreApplication::processEvents();
        if (failure.isEmpty())
            failure = m_mirror->mismatch();
        if (failure.isEmpty() && m_windows->errorBoxes.count() != m_mirror->invalidOperations())
            failure = QStringLiteral("%1 error boxes for %2 values that are not a number")
                          .arg(m_windows->errorBoxes.count())
                          .arg(m_mirror->invalidOperations());
        if (failure.isEmpty() && m_windows->errorBoxes.count() > boxesBefore) {
            if (m_windows->errorBoxes.last().text != QLatin1StringView("Invalid floating point operation"))
                failure = QStringLiteral("an error box said \"%1\"").arg(m_windows->errorBoxes.last().text);
            // The window manager gives the focus back in its own time.
            else if (!QTest::qWaitFor([] {
                         const QWidget *const focus = QApplication::focusWidget();
                         return focus && Form1->isAncestorOf(focus);
                     }))
                failure =
                    QStringLiteral("the converter window did not get the focus back after the error box");
        }
        if (!failure.isEmpty()) {
            QStringList recent(m_recent.begin(), m_recent.end());
            QFAIL(qPrintable(QStringLiteral("seed %1, step %2: %3\nthe last steps:\n  %4")
                                 .arg(seed)
                                 .arg(i)
                                 .arg(failure, recent.join(QStringLiteral("\n  ")))));
        }
        if (i == warm) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            baseline = heapInUse();
            baselineBoxes = m_windows->errorBoxes.count();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::size_t heapEnd = heapInUse();
    qInfo("heap in use after %d steps: %zu bytes; after %d steps: %zu bytes; %d error boxes", warm, baseline,
          steps, heapEnd, m_windows->errorBoxes.count());
    if (baseline == 0)
        QSKIP("this allocator keeps no count (valgrind's does not); its own leak report is the check");
    // Caches go on filling a little (a few kilobytes); more than this over
    // 8,000 steps is over 8 bytes a step, which only a leak explains. Each
    // error box leaves up to about 2 KB more in Qt's X11 code, reachable and
    // freed at exit; a bare QMessageBox::critical in a loop does the same.
    const std::size_t tolerance =
        64 * 1024 + std::size_t(m_windows->errorBoxes.count() - baselineBoxes) * 4096;
    QVERIFY2(heapEnd <= baseline + tolerance,
             qPrintable(QStringLiteral("the heap grew by %1 bytes over %2 steps with %3 error boxes")
                            .arg(qlonglong(heapEnd) - qlonglong(baseline))
                            .arg(steps - warm)
                            .arg(m_windows->errorBoxes.count() - baselineBoxes)));
}

int main(int argc, char *argv[])
{
    // The program's own application object, which shows an exception that
    // escapes a handler in the error box.
    Application application(argc, argv);
    RandomInputTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "random_input_test.moc"
