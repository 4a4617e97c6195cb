// The converter window and the backdrop on a real X server with a window
// manager: start state, keyboard, scales, layout, placement, close box and
// the commentary buttons' hover pictures.
#include "tests/support/close_box_image.h"
#include "tests/support/converter_windows.h"
#include "tests/support/window_colour.h"
#include "ui/Obrazky.h"
#include "ui/main.h"
#include "ui/pozadi.h"
#include "ui/result_announcer.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QToolTip>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

// Sends a key press and release to the focused control, through the
// application's event delivery and so through the window's event filter.
void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

// Moves the real pointer to `pos` in the converter window and waits until
// the window has the move. The X server reports it later, and moves that
// pile up reach the window merged into the last; a move the server reports
// to nobody is made again from a pixel aside.
bool movePointer(const QPoint &pos)
{
    struct MoveSeen : QObject
    {
        QPoint target;
        bool seen = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::MouseMove &&
                static_cast<QMouseEvent *>(event)->position().toPoint() == target)
                seen = true;
            return false;
        }
    } filter;
    filter.target = pos;
    Form1->windowHandle()->installEventFilter(&filter);
    if (QCursor::pos() == Form1->mapToGlobal(pos))
        return true;
    for (int attempt = 0; attempt < 5 && !filter.seen; ++attempt) {
        if (attempt > 0)
            QTest::mouseMove(Form1, pos + QPoint(1, 0));
        QTest::mouseMove(Form1, pos);
        (void)QTest::qWaitFor([&] { return filter.seen; }, 2000);
    }
    return filter.seen;
}

// A picture of the resources as it looks in the top left corner of `area` on
// the window, the window's colour showing in the rest.
QImage pictureOnWindow(const QString &source, const QSize &area)
{
    QImage expected(area, QImage::Format_RGB32);
    expected.fill(WindowColour);
    const QImage picture(source);
    QPainter(&expected).drawImage(0, 0, picture);
    return expected;
}

// Counts the events of one type that reach an object.
class EventCounter : public QObject
{
public:
    EventCounter(QObject *watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == m_type;
        return false;
    }

private:
    const QEvent::Type m_type;
};

// A real click on the black area, through the X server and so the window
// manager, which activates the backdrop.
void clickOnTheBlackArea()
{
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("700"),
                       QStringLiteral("click"), QStringLiteral("1")});
}

// Another program's small window, shown and active in front of the backdrop.
class OtherWindow : public QWidget
{
public:
    OtherWindow()
    {
        resize(200, 100);
        show();
        activateWindow();
    }
};

// The X server's stacking order of the managed windows, bottom first.
QList<WId> stackingOrder()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished() || xprop.exitCode() != 0)
        return {};
    QList<WId> windows;
    const QString output = QString::fromLatin1(xprop.readAllStandardOutput());
    static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (auto match = id.globalMatch(output); match.hasNext();)
        windows << match.next().captured().toULongLong(nullptr, 16);
    return windows;
}

} // namespace

class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void tabMovesBetweenTheCheckedButtonAndTheField();
    void secondStartSelectsTheFieldWithTheKeyboard();
    void tabStopIsTheCheckedButton_data();
    void tabStopIsTheCheckedButton();
    void clickIntoFieldDoesNotSelect();
    void fieldSelectedWhenTheWindowIsActivatedAgain_data();
    void fieldSelectedWhenTheWindowIsActivatedAgain();
    void typicalKeystroke();
    void keysReachTheFilterAsCharacters_data();
    void keysReachTheFilterAsCharacters();
    void scaleChange_data();
    void scaleChange();
    void designCaptionsWhenTheFirstActionEmptiesTheField();
    void invalidOperationShowsTheErrorBox();
    void settledResultsAnnouncedOnce();
    void nothingAnnouncedWithoutAssistiveTechnology();
    void layout();
    void backdropFillsScreenConverterCentred();
    void backdropActivationBringsConverterToFront();
    void closeBoxOnScreen();
    void hintsCursorsAndAccessibleNames();
    void hoverControlReportsEnterAndLeave();
    void commentaryButtonRedUnderThePointer_data();
    void commentaryButtonRedUnderThePointer();

private:
    std::unique_ptr<ConverterWindows> m_windows;
};

void WindowTest::init()
{
    // As the program starts.
    m_windows = std::make_unique<ConverterWindows>();
    QVERIFY(m_windows->open());
}

void WindowTest::cleanup()
{
    m_windows.reset();
}

void WindowTest::startState()
{
    QVERIFY(!label("lblT1")->isVisible());
    QVERIFY(!label("lblT2")->isVisible());
    QVERIFY(label("Label1")->isVisible());
    QCOMPARE(label("lblTx")->text(), QStringLiteral("T = "));
    QCOMPARE(label("lblT")->text(), QStringLiteral("K"));
    QCOMPARE(field()->text(), QStringLiteral("273.15"));
    QVERIFY(control<QRadioButton>("chkTK")->isChecked());
    QVERIFY(!control<QRadioButton>("chkTC")->isChecked());
    QVERIFY(!control<QRadioButton>("chkTF")->isChecked());
    QCOMPARE(QApplication::focusWidget(), control("chkTK"));
}

void WindowTest::tabMovesBetweenTheCheckedButtonAndTheField()
{
    type(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field());
    QCOMPARE(field()->selectedText(), QStringLiteral("273.15"));
    type(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control("chkTK"));
    type(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), field());
    QCOMPARE(field()->selectedText(), QStringLiteral("273.15"));
    type(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), control("chkTK"));
}

void WindowTest::secondStartSelectsTheFieldWithTheKeyboard()
{
    // The field has the keyboard already, its text not selected: a second
    // start of the program selects it all the same.
    type(Qt::Key_Tab);
    type(Qt::Key_End);
    QVERIFY(!field()->hasSelectedText());
    Form2->comeToFront(QByteArray());
    QTRY_COMPARE(field()->selectedText(), QStringLiteral("273.15"));
    QCOMPARE(QApplication::focusWidget(), field());
}

void WindowTest::tabStopIsTheCheckedButton_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<bool>("releasedOnIt");
    QTest::addColumn<QString>("checked");
    QTest::newRow("click on chkTF") << "chkTF" << true << "chkTF";
    QTest::newRow("press on chkTC dragged off it") << "chkTC" << false << "chkTK";
}

void WindowTest::tabStopIsTheCheckedButton()
{
    QFETCH(QString, pressed);
    QFETCH(bool, releasedOnIt);
    QFETCH(QString, checked);
    QWidget *const button = control(pressed.toLatin1());
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QTest::mouseRelease(button, Qt::LeftButton, {},
                        releasedOnIt ? button->rect().center() : QPoint(-50, -50));
    QVERIFY(control<QRadioButton>(checked.toLatin1())->isChecked());
    QCOMPARE(QApplication::focusWidget(), button);

    // Tab visits the checked button and the field only, whichever button
    // the pointer focused.
    QSet<QString> visited;
    for (int i = 0; i < 4; ++i) {
        type(Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QSet<QString>({checked, QStringLiteral("txtT")}));
}

void WindowTest::clickIntoFieldDoesNotSelect()
{
    QTest::mouseClick(field(), Qt::LeftButton, {}, QPoint(field()->width() - 10, field()->height() / 2));
    QCOMPARE(QApplication::focusWidget(), field());
    QVERIFY(!field()->hasSelectedText());
    QCOMPARE(field()->cursorPosition(), 6);
}

void WindowTest::fieldSelectedWhenTheWindowIsActivatedAgain_data()
{
    // Whether another window is active when the black area is clicked: if
    // not, the backdrop is active already and the desktop activates nothing,
    // but the click is the backdrop's activation all the same.
    QTest::addColumn<bool>("otherWindowActive");
    QTest::newRow("another window active") << true;
    QTest::newRow("the backdrop active") << false;
}

void WindowTest::fieldSelectedWhenTheWindowIsActivatedAgain()
{
    QFETCH(bool, otherWindowActive);
    type(Qt::Key_Tab);
    type(Qt::Key_End);
    QVERIFY(!field()->hasSelectedText());
    std::optional<OtherWindow> other;
    if (otherWindowActive) {
        other.emplace();
        QVERIFY(QTest::qWaitForWindowActive(&*other));
    }
    // The backdrop is activated again and hands the focus back to the
    // converter (once more for the press where the window manager activates
    // it before passing the press on).
    const EventCounter focusReturns(field(), QEvent::FocusIn);
    clickOnTheBlackArea();
    QTRY_VERIFY(focusReturns.count > 0);
    QTRY_VERIFY(Form1->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), field());
    QCOMPARE(field()->selectedText(), QStringLiteral("273.15"));
    type(Qt::Key_7);
    QCOMPARE(field()->text(), QStringLiteral("7"));
}

void WindowTest::typicalKeystroke()
{
    type(Qt::Key_Tab);
    type(Qt::Key_3);
    QCOMPARE(field()->text(), QStringLiteral("3"));
    QCOMPARE(field()->cursorPosition(), 1);
    QVERIFY(!field()->hasSelectedText());
    QVERIFY(label("lblT2")->isVisible());
    QVERIFY(label("lblT1")->isVisible());
    QCOMPARE(label("lblT2")->text(), QStringLiteral("t = -270,15 °C"));
    QCOMPARE(label("lblT1")->text(), QStringLiteral("t = -454,27 °F"));
}

void WindowTest::keysReachTheFilterAsCharacters_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caretAfter");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("comma goes in as a point") << "273" << 3 << int(Qt::Key_Comma) << none << "273." << 4;
    QTest::newRow("comma as a second point") << "1.5" << 3 << int(Qt::Key_Comma) << none << "1.5" << 3;
    QTest::newRow("keypad digit") << "27" << 2 << int(Qt::Key_3) << int(Qt::KeypadModifier) << "273" << 3;
    QTest::newRow("Backspace passes") << "12" << 2 << int(Qt::Key_Backspace) << none << "1" << 1;
    QTest::newRow("Backspace leaves zero") << "5" << 1 << int(Qt::Key_Backspace) << none << "0" << 0;
    QTest::newRow("Ctrl+Backspace refused")
        << "273.15" << 6 << int(Qt::Key_Backspace) << ctrl << "273.15" << 6;
    QTest::newRow("letter refused") << "273.15" << 6 << int(Qt::Key_A) << none << "273.15" << 6;
    QTest::newRow("space refused") << "273.15" << 6 << int(Qt::Key_Space) << none << "273.15" << 6;
    QTest::newRow("Enter refused") << "273.15" << 6 << int(Qt::Key_Return) << none << "273.15" << 6;
    QTest::newRow("Escape refused") << "273.15" << 6 << int(Qt::Key_Escape) << none << "273.15" << 6;
    QTest::newRow("Ctrl+V refused") << "273.15" << 6 << int(Qt::Key_V) << ctrl << "273.15" << 6;
    QTest::newRow("Ctrl+X refused") << "273.15" << 0 << int(Qt::Key_X) << ctrl << "273.15" << 0;
    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+digit types nothing") << "273.15" << 6 << int(Qt::Key_5) << alt << "273.15" << 6;
    QTest::newRow("Alt+minus types nothing") << "5" << 0 << int(Qt::Key_Minus) << alt << "5" << 0;
    QTest::newRow("Delete not filtered") << "273.15" << 0 << int(Qt::Key_Delete) << none << "73.15" << 0;
    QTest::newRow("Left not filtered") << "273.15" << 3 << int(Qt::Key_Left) << none << "273.15" << 2;
}

void WindowTest::keysReachTheFilterAsCharacters()
{
    QFETCH(QString, before);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, after);
    QFETCH(int, caretAfter);
    // What a paste would bring in, were Ctrl+V to reach the field.
    QGuiApplication::clipboard()->setText(QStringLiteral("99"));
    field()->setFocus(Qt::MouseFocusReason);
    field()->setText(before);
    field()->setCursorPosition(caret);
    type(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(field()->text(), after);
    QCOMPARE(field()->cursorPosition(), caretAfter);
}

void WindowTest::scaleChange_data()
{
    QTest::addColumn<bool>("byArrowKey");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("click on chkTC") << false << "chkTC"
                                    << "°C"
                                    << "t ="
                                    << "T = 573,15 K"
                                    << "t = 572,00 °F";
    QTest::newRow("Down from chkTK") << true << "chkTF"
                                     << "°F"
                                     << "t ="
                                     << "t = 148,89 °C"
                                     << "T = 422,04 K";
}

void WindowTest::scaleChange()
{
    QFETCH(bool, byArrowKey);
    QFETCH(QString, picked);
    QFETCH(QString, unit);
    QFETCH(QString, prefix);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    field()->setText(QStringLiteral("300"));
    const QPoint prefixCorner = label("lblTx")->pos();
    if (byArrowKey)
        type(Qt::Key_Down);
    else
        QTest::mouseClick(control(picked.toLatin1()), Qt::LeftButton);
    QVERIFY(control<QRadioButton>(picked.toLatin1())->isChecked());
    QCOMPARE(label("lblT")->text(), unit);
    QCOMPARE(label("lblTx")->text(), prefix);
    QCOMPARE(label("lblT2")->text(), upper);
    QCOMPARE(label("lblT1")->text(), lower);
    // A label sizes itself to its new caption; its top left corner stays.
    QCOMPARE(label("lblTx")->pos(), prefixCorner);
    QCOMPARE(label("lblTx")->size(), label("lblTx")->sizeHint());
}

void WindowTest::designCaptionsWhenTheFirstActionEmptiesTheField()
{
    type(Qt::Key_Tab);
    type(Qt::Key_Delete);
    QCOMPARE(field()->text(), QString());
    QVERIFY(label("lblT2")->isVisible());
    QVERIFY(label("lblT1")->isVisible());
    QCOMPARE(label("lblT2")->text(), QStringLiteral("t = 32 °F"));
    QCOMPARE(label("lblT1")->text(), QStringLiteral("t = 0 °C"));
}

void WindowTest::invalidOperationShowsTheErrorBox()
{
    // As pasted: the keystroke filter never sees it.
    field()->setText(QStringLiteral("+NAN"));
    QCOMPARE(m_windows->errorBoxes.count(), 1);
    const ErrorBoxWatch::Seen &seen = m_windows->errorBoxes.last();
    QCOMPARE(seen.text, QStringLiteral("Invalid floating point operation"));
    QCOMPARE(seen.title, QCoreApplication::applicationName());
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    // The conversion stopped after showing the lines, before writing them.
    QVERIFY(label("lblT2")->isVisible());
    QCOMPARE(label("lblT2")->text(), QStringLiteral("t = 32 °F"));
    QCOMPARE(label("lblT1")->text(), QStringLiteral("t = 0 °C"));
}

namespace {

// What a screen reader is told: the text of every notification the window
// shows, and in `log` the order of the keys typed ("key"), the result lines'
// paints ("paint") and the notifications ("announce").
class Announcements : public QObject
{
public:
    explicit Announcements(QWidget *window)
    {
        for (QWidget *const widget : window->findChildren<QWidget *>())
            if (QAccessible::queryAccessibleInterface(widget)->role() == QAccessible::Notification)
                widget->installEventFilter(this);
        for (const char *const line : {"lblT1", "lblT2"})
            label(line)->installEventFilter(this);
    }
    QStringList texts;
    QStringList log;

    void typeKey(Qt::Key key)
    {
        log << QStringLiteral("key");
        type(key);
    }

    // Whether each notification came after a paint of the result lines that
    // followed the key before it: the result is on the screen when it is read.
    bool eachAfterItsFrame() const
    {
        bool painted = false;
        for (const QString &entry : log) {
            if (entry == QLatin1StringView("key"))
                painted = false;
            else if (entry == QLatin1StringView("paint"))
                painted = true;
            else if (!painted)
                return false;
        }
        return true;
    }

    // Whether a result line has been painted since the last key.
    bool paintedSinceKey() const
    {
        return log.lastIndexOf(QStringLiteral("paint")) > log.lastIndexOf(QStringLiteral("key"));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<QLabel *>(watched)) {
            log << QStringLiteral("paint");
        } else if (event->type() == QEvent::Show && !qobject_cast<QLabel *>(watched)) {
            texts << QAccessible::queryAccessibleInterface(watched)->text(QAccessible::Name);
            log << QStringLiteral("announce");
        }
        return false;
    }
};

// The test runs with an assistive technology's bus (ui_window_screen_reader)
// when Qt's accessibility is told to be on.
bool screenReaderListens()
{
    return qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
}

} // namespace

void WindowTest::settledResultsAnnouncedOnce()
{
    if (!screenReaderListens())
        QSKIP("needs the accessibility bus: ui_window_screen_reader runs it");
    // Qt's accessibility bridge connects to the bus after the start.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 20000);
    Announcements announced(Form1);
    const QString minus270 = QStringLiteral("t = -270,15 °C, t = -454,27 °F");
    const QString message = QStringLiteral("Zadána teplota nižší než absolutní nula!");

    field()->setFocus(Qt::TabFocusReason);
    field()->selectAll();
    announced.typeKey(Qt::Key_3); // the filter blanks the lines, then sets the text "3"
    QTRY_COMPARE(announced.texts, QStringList{minus270});
    announced.typeKey(Qt::Key_Period); // "3." converts to the same values
    QTRY_COMPARE(announced.texts.size(), 2);
    announced.typeKey(Qt::Key_Period); // a second point: refused, the lines stay blank
    announced.typeKey(Qt::Key_5);
    QTRY_COMPARE(announced.texts.size(), 3);
    field()->selectAll();
    announced.typeKey(Qt::Key_Minus); // a lone minus hides the lines
    announced.typeKey(Qt::Key_5);
    QTRY_COMPARE(announced.texts.size(), 4);
    QCOMPARE(announced.texts,
             (QStringList{minus270, minus270, QStringLiteral("t = -269,65 °C, t = -453,37 °F"), message}));
    QVERIFY2(announced.eachAfterItsFrame(), qPrintable(announced.log.join(QStringLiteral(", "))));
    QCOMPARE(QApplication::focusWidget(), field());
}

void WindowTest::nothingAnnouncedWithoutAssistiveTechnology()
{
    if (screenReaderListens())
        QSKIP("runs without an assistive technology: ui_window runs it");
    QVERIFY(!QAccessible::isActive());
    Announcements announced(Form1);
    field()->setFocus(Qt::TabFocusReason);
    field()->selectAll();
    for (const Qt::Key key : {Qt::Key_4, Qt::Key_2, Qt::Key_Backspace}) {
        announced.typeKey(key);
        // Past the frame that shows the result, and past what was posted
        // behind it.
        QTRY_VERIFY(announced.paintedSinceKey());
        QCoreApplication::processEvents();
    }
    QCOMPARE(label("lblT2")->text(), QStringLiteral("t = -269,15 °C"));
    QCOMPARE(announced.texts, QStringList());
}

void WindowTest::layout()
{
    const QList<std::pair<const char *, QRect>> places{
        {"Image1", {24, 16, 177, 26}},   {"Label1", {24, 104, 108, 32}},    {"lblTx", {24, 310, 48, 32}},
        {"lblT", {208, 310, 18, 32}},    {"lblT1", {288, 310, 94, 32}},     {"lblT2", {287, 276, 106, 32}},
        {"Image2", {776, 16, 10, 10}},   {"Kom", {432, 32, 94, 27}},        {"KomCer", {432, 176, 94, 26}},
        {"KomNop", {432, 80, 25, 27}},   {"KomCerNop", {432, 128, 25, 26}}, {"Image21", {648, 368, 94, 27}},
        {"Image22", {760, 368, 25, 27}}, {"chkTC", {160, 104, 185, 25}},    {"chkTK", {160, 160, 185, 25}},
        {"chkTF", {160, 216, 185, 25}},  {"txtT", {80, 307, 121, 40}},
    };
    QStringList creationOrder;
    // The notification for screen readers has no place on the window.
    for (const QObject *const child : Form1->children())
        if (child->isWidgetType() && !qobject_cast<const ResultAnnouncer *>(child))
            creationOrder << child->objectName();
    QStringList expectedOrder;
    for (const auto &[name, place] : places) {
        expectedOrder << QLatin1StringView(name);
        QCOMPARE(control(name)->geometry(), place);
    }
    QCOMPARE(creationOrder, expectedOrder);
    for (const char *const hidden : {"Kom", "KomCer", "KomNop", "KomCerNop"})
        QVERIFY(!control(hidden)->isVisible());

    const QFontInfo text(field()->font());
    QCOMPARE(text.pixelSize(), 27);
    QVERIFY2(QStringList({"Arial", "Liberation Sans"}).contains(text.family()), qPrintable(text.family()));
    QCOMPARE(Form1->palette().color(QPalette::Window), WindowColour);
}

void WindowTest::backdropFillsScreenConverterCentred()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(screen, QRect(0, 0, 1024, 768));
    QTRY_COMPARE(Form2->frameGeometry(), screen);
    QVERIFY(Form2->isFullScreen());
    QCOMPARE(Form1->frameGeometry(), QRect(112, 184, 800, 400));
    QCOMPARE(Form1->mapToGlobal(QPoint(0, 0)), QPoint(112, 184));
    // The converter is part of the backdrop, with no frame of its own.
    QCOMPARE(Form1->window(), Form2);
    QVERIFY(Form2->windowFlags() & Qt::FramelessWindowHint);
}

void WindowTest::backdropActivationBringsConverterToFront()
{
    OtherWindow other;
    QVERIFY(QTest::qWaitForWindowActive(&other));
    const EventCounter backdropActivations(Form2, QEvent::WindowActivate);
    clickOnTheBlackArea();
    QTRY_VERIFY(backdropActivations.count > 0);
    QTRY_VERIFY(Form1->isActiveWindow());
    QVERIFY(Form1->isVisible());
    QTRY_VERIFY(stackingOrder().indexOf(Form2->winId()) > stackingOrder().indexOf(other.winId()));
    QVERIFY(stackingOrder().contains(other.winId()));
}

void WindowTest::closeBoxOnScreen()
{
    const QPoint corner = control("Image2")->mapToGlobal(QPoint(0, 0));
    QCOMPARE(corner, QPoint(112 + 776, 184 + 16));
    const QImage expected = expectedCloseBox();
    QImage shown;
    QTRY_VERIFY_WITH_TIMEOUT((shown = onScreen(control("Image2"), QRect(0, 0, 10, 10))) == expected, 10000);
    QVERIFY2(shown == expected, qPrintable(differingPixels(shown, expected)));
}

void WindowTest::hintsCursorsAndAccessibleNames()
{
    struct Expected
    {
        const char *name;
        const char *hint;
        Qt::CursorShape cursor;
        const char *accessibleName;
    };
    const Expected controls[] = {
        {"chkTC", "Zvolte pro výpočet", Qt::ArrowCursor, "Známe t (°C)"},
        {"chkTK", "", Qt::ArrowCursor, "Známe T (K)"},
        {"chkTF", "", Qt::ArrowCursor, "Známe t (°F)"},
        {"txtT", "Zadejte teplotu", Qt::IBeamCursor, "Známá teplota"},
        {"Label1", "", Qt::ArrowCursor, "Varianta:"},
        {"Image1", "", Qt::ArrowCursor, "Převodník teplot"},
        {"Image2", "", Qt::PointingHandCursor, "Zavřít"},
        {"Image21", "", Qt::PointingHandCursor, "Přehrát komentář"},
        {"Image22", "", Qt::PointingHandCursor, "Zastavit komentář"},
    };
    // The converter window is the program to a screen reader.
    QCOMPARE(QAccessible::queryAccessibleInterface(Form1)->text(QAccessible::Name),
             QStringLiteral("Převodník teplot"));
    for (const Expected &expected : controls) {
        QWidget *const widget = control(expected.name);
        QCOMPARE(widget->toolTip(), QString::fromUtf8(expected.hint));
        QCOMPARE(widget->cursor().shape(), expected.cursor);
        QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name),
                 QString::fromUtf8(expected.accessibleName));
    }

    // The hint shows when the pointer rests on the control.
    QWidget *const chkTC = control("chkTC");
    QTest::mouseMove(chkTC, chkTC->rect().center());
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Zvolte pro výpočet"));
}

void WindowTest::hoverControlReportsEnterAndLeave()
{
    TImage2 *const image = control<TImage2>("Image21");
    const QPoint outside = image->geometry().topLeft() - QPoint(20, 20);
    QVERIFY(movePointer(outside));
    const QSignalSpy entered(image, &TImage2::mouseEntered);
    const QSignalSpy left(image, &TImage2::mouseLeft);

    // The pointer's crossings come back from the X server: each move is
    // waited for before the next, so that a busy test never skips one.
    QVERIFY(movePointer(image->geometry().center()));
    QTRY_COMPARE(entered.size(), 1);
    QCOMPARE(left.size(), 0);
    // Moving about within the control raises nothing.
    QVERIFY(movePointer(image->geometry().center() + QPoint(3, 1)));
    QVERIFY(movePointer(outside));
    QTRY_COMPARE(left.size(), 1);
    QCOMPARE(entered.size(), 1);
    QCOMPARE(entered.first().first().value<QObject *>(), image);
    QCOMPARE(left.first().first().value<QObject *>(), image);
}

void WindowTest::commentaryButtonRedUnderThePointer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("black");
    QTest::addColumn<QString>("red");
    QTest::addColumn<QSize>("blackSize");
    QTest::addColumn<QSize>("redSize");
    QTest::newRow("play") << "Image21"
                          << ":/Kom.jpg"
                          << ":/KomCer.jpg" << QSize(94, 27) << QSize(94, 26);
    QTest::newRow("stop") << "Image22"
                          << ":/KomNop.jpg"
                          << ":/KomCerNop.jpg" << QSize(25, 27) << QSize(25, 26);
}

void WindowTest::commentaryButtonRedUnderThePointer()
{
    QFETCH(QString, button);
    QFETCH(QString, black);
    QFETCH(QString, red);
    QFETCH(QSize, blackSize);
    QFETCH(QSize, redSize);
    TImage2 *const image = control<TImage2>(button.toLatin1());
    const QPoint corner = image->pos();
    // The black button's area: a red button leaves its bottom row to the window.
    const QRect area(QPoint(0, 0), blackSize);
    const QImage blackShown = pictureOnWindow(black, blackSize);
    const QImage redShown = pictureOnWindow(red, blackSize);
    const QPoint away = corner - QPoint(20, 20);

    // Real pointer moves: the X server reports the crossings.
    QTest::mouseMove(Form1, away);
    QCOMPARE(image->size(), blackSize);
    QTRY_VERIFY2_WITH_TIMEOUT(onScreen(image, area) == blackShown, "the black picture is not shown", 10000);

    QTest::mouseMove(Form1, corner + QPoint(10, 10));
    QTRY_COMPARE(image->size(), redSize);
    QCOMPARE(image->pos(), corner);
    QTRY_VERIFY2_WITH_TIMEOUT(onScreen(image, area) == redShown, "the red picture is not shown", 10000);

    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(10, 10));
    // Whatever the click set going is handled before the button paints anew.
    const EventCounter paints(image, QEvent::Paint);
    image->update();
    QTRY_VERIFY(paints.count > 0);
    QCOMPARE(image->size(), redSize);
    QVERIFY2(onScreen(image, area) == redShown, "a click took the red picture away");

    QTest::mouseMove(Form1, away);
    QTRY_COMPARE(image->size(), blackSize);
    QCOMPARE(image->pos(), corner);
    QTRY_VERIFY2_WITH_TIMEOUT(onScreen(image, area) == blackShown, "the black picture is not back", 10000);
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
