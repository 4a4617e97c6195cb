#pragma once

// A map of the program, for whoever reads it first.
//
// One window on the desktop, the black backdrop with the converter inside it;
// the two forms, one instance each, are reached through their globals:
//   TForm2, Form2 (ui/pozadi)  the black backdrop ("pozadí") that fills the
//                              screen, the program's window on the desktop;
//                              every activation brings Form1 to the front,
//                              and closing it ends the program
//   TForm1, Form1 (ui/main)    the converter, 800 x 400, built from
//                              resources/main.ui ("Ui::TForm1"), a part of
//                              the backdrop centred inside it
// ui/program_windows.cpp creates the backdrop first and puts it on the screen,
// then builds the converter inside it;
// ui/prevodnik.cpp is the entry routine; ui/platform/single_instance turns a
// second start into bringing the running program to the front.
//
// What runs when (the handlers are named after their control and event):
//   a key typed into txtT   eventFilter -> txtTKeyPress -> teploty::filterKey
//                           (conversion/keystroke_filter.h): the key passes,
//                           is refused with a beep, or the filter sets the text
//   any change of txtT      txtTChange -> teploty::convert
//                           (conversion/conversion.h) writes the result lines
//   chkTK, chkTC, chkTF     the button group scales, whose ids are the scales
//   checked                 (teploty::ScaleButton) -> scaleChecked -> chkTKClick
//                           ... -> teploty::pickScale: unit, prefix, then the
//                           conversion; what each scale is stands in one table
//                           in conversion/conversion.cpp
//   pointer on Image21/22   TImage2's mouseEntered, mouseLeft ->
//                           Image21MouseEnter ... show the red picture
//   click on Image21        Image3Click: play the commentary (ui/sound/commentary,
//                           which loads the sound plugin on the first play)
//   click on Image22        Image4Click: stop it (Image3Click and Image4Click
//                           serve Image21 and Image22, against the rule)
//   click on Image2         Image2Click: ends the process with status 0
//   (none)                  closeEvent -> FormCloseQuery: a window manager's
//                           close request goes to the backdrop, which ends
//                           the program itself; only a close() from within
//                           the program would reach these
// The conversion core sees the window only through the interfaces in
// conversion/view.h, which ConverterControls (ui/converter_controls.h)
// implements on the controls; an invalid operation comes back as an outcome
// and shows the error box (ui/platform/error_box.h). The window keeps its own
// colours (ui/looks/colours.h) whatever the desktop's scheme.
//
// The controls' names:
//   txtT                 the field: the known temperature
//   chkTK, chkTC, chkTF  radio buttons: kelvin, Celsius or Fahrenheit is known
//   scales               their button group; a button's id is its scale
//   lblTx, lblT          the prefix before the field ("T =", "t =") and the
//                        unit behind it ("K", "°C", "°F")
//   lblT2, lblT1         the result lines: lblT2 the upper, lblT1 the lower,
//                        which also shows the message below absolute zero
//   Image1, Label1       the title picture and the caption "Varianta:"
//   Image2               the 10 x 10 close box (ui/pictures/bitfield_bmp decodes it)
//   Image21, Image22     the play and stop buttons, of class TImage2
//                        (ui/Obrazky, "obrázky": pictures), a TImage
//                        (ui/image) that reports the pointer coming and going
//   Kom, KomCer, KomNop, KomCerNop
//                        hidden stores of the buttons' pictures: Kom
//                        ("komentář", the commentary) is play, Nop the crossed
//                        out one, stop; Cer ("červený") the red version

#include "ui/converter_controls.h"

#include <QWidget>
#include <memory>

class Commentary;
namespace Ui {
class TForm1;
}

// The converter: a fixed 800 x 400 part of the backdrop in which the user picks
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

    // Puts the keyboard into the temperature field, its text selected.
    void focusField();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    // The converter is no window of the desktop's: no window manager can
    // send it a close request (the backdrop gets it and ends the program).
    // A close() from within the program ends it here all the same.
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    // The scale's button has just been checked: its handler runs.
    void scaleChecked(teploty::ScaleButton scale);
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

// The converter, created at start-up and alive until the program ends.
extern TForm1 *Form1;

// Where a window of `size` goes to stand centred in `screen`, never above or
// left of its top left corner.
QPoint centredPosition(const QRect &screen, const QSize &size);
