#pragma once

#include <QWidget>

class TForm1;

// The black, borderless backdrop that fills the screen: the program's one
// window on the desktop, with the converter window drawn inside it, centred.
// It is the application's main window: closing it ends the program, and
// whenever it becomes active it brings the converter window to the front.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    // The converter built inside this window, which it owns as its child.
    void holdConverter(TForm1 &converter) { m_converter = &converter; }

    // Brings the program to the front, restored if it was minimised, with
    // the keyboard in the converter's field: for a second start of the
    // program, which ends and leaves this one to the user. The token is the
    // one the desktop gave the later start (empty if none).
    void comeToFront(const QByteArray &activationToken);

    // Stands the converter centred in the backdrop; again whenever the
    // backdrop changes size.
    void centreConverter();

protected:
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormActivate();
    void keepFullScreen();

    // Set once the converter is built; the converter goes with this window.
    TForm1 *m_converter = nullptr;
};

// The backdrop, created at start-up before the converter window.
extern TForm2 *Form2;
