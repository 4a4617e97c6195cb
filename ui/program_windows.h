#pragma once

#include <memory>

class TForm1;
class TForm2;

// The program's two windows from start-up to the end: the backdrop is created
// first, so that it is the main window, then the converter window; each is
// reached through its global. The backdrop goes first too, so that no
// activation of it can reach a converter window being destroyed.
class ProgramWindows
{
public:
    ProgramWindows();
    ~ProgramWindows();

    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    // The backdrop fills the screen and the converter window stands in front
    // of it, centred and active. The converter is shown here rather than
    // waiting for the window manager to activate the backdrop: a desktop that
    // activates no new window would otherwise show only black.
    void show();

private:
    std::unique_ptr<TForm2> m_backdrop;
    std::unique_ptr<TForm1> m_converter;
};
