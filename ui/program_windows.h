#pragma once

#include <memory>

class TForm2;

// The program's windows from start-up to the end: the backdrop is created
// first, so that it is the main window, then the converter window inside it;
// each is reached through its global, which points at it only while it exists.
// The backdrop owns the converter, as a window owns its parts.
class ProgramWindows
{
public:
    ProgramWindows();
    ~ProgramWindows();

    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    // The backdrop fills the screen, and the converter stands centred in it,
    // in front. The converter's controls take the keyboard as soon as the
    // desktop activates the backdrop; a desktop that activates no new window
    // shows them all the same.
    void show();

private:
    std::unique_ptr<TForm2> m_backdrop;
};
