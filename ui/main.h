#pragma once

#include "ui/converter_controls.h"

#include <QWidget>
#include <memory>

class Commentary;
namespace Ui {
class TForm1;
}

// The converter window: a fixed, borderless window in which the user picks
// the known scale, types a temperature and reads it in the two other scales.
// Its handlers pass the work on to the conversion and the keystroke filter.
// Two picture buttons play and stop the spoken commentary and turn red while
// the pointer is over them.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void chkTCClick();
    void chkTKClick();
    void chkTFClick();
    [[noreturn]] void Image2Click();
    [[noreturn]] void FormCloseQuery();
    void txtTKeyPress(char32_t key);
    void txtTChange();
    void Image4Click();
    void Image3Click();
    void Image21MouseEnter(QObject *sender);
    void Image21MouseLeave(QObject *sender);
    void Image22MouseLeave(QObject *sender);
    void Image22MouseEnter(QObject *sender);

    void makeCheckedButtonTheTabStop();

    // The controls made from main.ui; the generated header stays in main.cpp.
    const std::unique_ptr<Ui::TForm1> ui;
    ConverterControls m_controls{*ui};
    Commentary *const m_commentary;
};

// The converter window, created at start-up and alive until the program ends.
extern TForm1 *Form1;

// Where a window of `size` goes to stand centred on `screen`, never above or
// left of the screen's top left corner.
QPoint centredPosition(const QRect &screen, const QSize &size);
