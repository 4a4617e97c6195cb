// The temperature field typed into with real key codes on a real X server:
// the keyboard layouts Czech, Slovak and German with their dead keys, the
// system beep of every refused character heard through the X server's
// keyboard bell, and the result lines in the decimal separator of the
// regional settings under which the test runs.
#include "tests/support/converter_windows.h"
#include "tests/ui/x_keyboard.h"
#include "ui/main.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Runs a command of the X tools; a test cannot go on if it fails.
void run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
               process.readAllStandardError().constData());
}

// Sees the field receive the release of the key that types a keysym.
class ReleaseSpy : public QObject
{
public:
    explicit ReleaseSpy(const QString &keysym) : m_keycode(keycodeTyping(keysym.toLatin1().constData()))
    {
        if (m_keycode == 0)
            qFatal("no key types %s", qPrintable(keysym));
        field()->installEventFilter(this);
    }
    bool seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease &&
            static_cast<const QKeyEvent *>(event)->nativeScanCode() == m_keycode)
            m_seen = true;
        return false;
    }

private:
    const quint32 m_keycode;
    bool m_seen = false;
};

// Presses and releases each key by its keysym, as the keyboard sends them,
// and waits until the field has had them all.
void press(const QStringList &keysyms)
{
    const ReleaseSpy last(keysyms.back());
    run(QStringLiteral("xdotool"),
        QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keysyms);
    QTRY_VERIFY_WITH_TIMEOUT(last.seen(), 20000);
}

// Waits until the X server has handled every request the program sent so
// far, a bell included.
void syncWithServer()
{
    auto *const x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *const connection = x11->connection();
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typedCharacters_data();
    void typedCharacters();
    void pendingDeadKeyNeverShows();
    void inputMethodText_data();
    void inputMethodText();
    void resultLinesInTheRegionalDecimalSeparator();

private:
    std::unique_ptr<ConverterWindows> m_windows;
    std::unique_ptr<BellListener> m_bell;
};

void KeyboardTest::initTestCase()
{
    // A steady caret, so that two pictures of the field can be compared.
    QApplication::setCursorFlashTime(0);
    m_bell = std::make_unique<BellListener>();
}

void KeyboardTest::init()
{
    m_windows = std::make_unique<ConverterWindows>();
    QVERIFY(m_windows->open());
    field()->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field());
}

void KeyboardTest::cleanup()
{
    m_windows.reset();
    run(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
}

void KeyboardTest::typedCharacters_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("rings");
    auto row = [](const char *name, const char *layout, const char *before, const char *keys,
                  const char *after, int rings) {
        QTest::newRow(name) << QString::fromLatin1(layout) << QString::fromUtf8(before)
                            << QString::fromLatin1(keys).split(u' ') << QString::fromUtf8(after) << rings;
    };
    // Digits on the Czech layout: Shift with the number row, and the keypad.
    row("cz digits", "cz", "5", "1 2 KP_7", "5127", 0);
    row("cz letters with accents", "cz", "5", "ecaron yacute", "5", 2);
    row("cz comma as a point", "cz", "37", "comma", "37.", 0);
    row("cz dead acute and e", "cz", "5", "dead_acute e", "5", 1);
    row("cz dead caron and c", "cz", "37", "dead_caron c", "37", 1);
    row("cz dead acute and space", "cz", "5", "dead_acute space", "5", 1);
    // A digit that follows a dead key ends the pending sequence and goes in.
    row("cz dead acute and a digit", "cz", "5", "dead_acute 2", "52", 0);
    row("sk dead caron and t", "sk", "1", "dead_caron t", "1", 1);
    row("sk dead acute and a", "sk", "1", "dead_acute a", "1", 1);
    row("de dead circumflex and 2", "de", "1", "dead_circumflex 2", "1", 1);
    row("de digit after a refusal", "de", "1", "dead_circumflex 2 3", "13", 1);
    row("us letter", "us", "273.15", "a", "273.15", 1);
    row("us second point", "us", "273.15", "period", "273.15", 1);
    row("us digit", "us", "273.15", "7", "273.157", 0);
}

// Every character that reaches the field, composed from a dead key or not,
// goes through the keystroke filter; each refusal rings the bell once.
void KeyboardTest::typedCharacters()
{
    QFETCH(QString, layout);
    QFETCH(QString, before);
    QFETCH(QStringList, keys);
    QFETCH(QString, after);
    QFETCH(int, rings);
    run(QStringLiteral("setxkbmap"), {layout});
    field()->setText(before);
    field()->setCursorPosition(int(before.size()));
    syncWithServer();
    m_bell->rings();

    press(keys);
    QCOMPARE(field()->text(), after);
    syncWithServer();
    QCOMPARE(m_bell->rings(), rings);
}

void KeyboardTest::pendingDeadKeyNeverShows()
{
    run(QStringLiteral("setxkbmap"), {QStringLiteral("cz")});
    field()->setText(QStringLiteral("273"));
    const QImage shown = field()->grab().toImage();
    syncWithServer();
    m_bell->rings();
    // Shift leaves the dead key pending; its release tells that the program
    // has handled the dead key.
    press({QStringLiteral("dead_acute"), QStringLiteral("Shift_L")});
    QCOMPARE(field()->text(), QStringLiteral("273"));
    QCOMPARE(field()->grab().toImage(), shown);
    press({QStringLiteral("e")});
    QCOMPARE(field()->text(), QStringLiteral("273"));
    QCOMPARE(field()->grab().toImage(), shown);
    syncWithServer();
    QCOMPARE(m_bell->rings(), 1);
}

void KeyboardTest::inputMethodText_data()
{
    QTest::addColumn<QString>("preedit");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("rings");
    QTest::newRow("pending accent") << QStringLiteral("´") << QString() << QStringLiteral("2") << 0;
    QTest::newRow("digits and a comma") << QString() << QStringLiteral("1,5") << QStringLiteral("21.5") << 0;
    QTest::newRow("letter and digit") << QString() << QStringLiteral("é7") << QStringLiteral("27") << 1;
    QTest::newRow("two points") << QString() << QStringLiteral("..") << QStringLiteral("2.") << 1;
}

// What an input method (IBus, say) sends the field: the text it is still
// composing never shows, and what it commits is typed character by
// character through the keystroke filter.
void KeyboardTest::inputMethodText()
{
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(QString, after);
    QFETCH(int, rings);
    field()->setText(QStringLiteral("2"));
    const QImage shown = field()->grab().toImage();
    syncWithServer();
    m_bell->rings();

    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(field(), &event);
    QCOMPARE(field()->text(), after);
    if (after == QStringLiteral("2"))
        QCOMPARE(field()->grab().toImage(), shown);
    syncWithServer();
    QCOMPARE(m_bell->rings(), rings);
}

// Run under Czech and under American regional settings: the separator comes
// from them, not from the program.
void KeyboardTest::resultLinesInTheRegionalDecimalSeparator()
{
    const QHash<QString, QString> separators{{QStringLiteral("cs_CZ.UTF-8"), QStringLiteral(",")},
                                             {QStringLiteral("en_US.UTF-8"), QStringLiteral(".")}};
    const QString regional = qEnvironmentVariable("LC_NUMERIC");
    if (!separators.contains(regional))
        QFAIL(qPrintable(QStringLiteral("no separator known for LC_NUMERIC=%1").arg(regional)));
    const QString separator = separators.value(regional);

    field()->selectAll();
    press({QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("0")});
    QCOMPARE(field()->text(), QStringLiteral("300"));
    QCOMPARE(label("lblT2")->text(), QStringLiteral("t = 26") + separator + QStringLiteral("85 °C"));
    QCOMPARE(label("lblT1")->text(), QStringLiteral("t = 80") + separator + QStringLiteral("33 °F"));
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
