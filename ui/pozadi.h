#pragma once

#include <QWidget>

// The black, borderless backdrop that fills the screen behind the converter
// window. It is the application's main window: closing it ends the program,
// and whenever it becomes active it brings the converter window to the front.
class TForm2 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormActivate();
};

// The backdrop, created at start-up before the converter window.
extern TForm2 *Form2;
