#pragma once

#include <memory>

class TForm2;

// The program's window from start-up to the end: the backdrop is created
// first, so that it is the main window, and fills the screen at once, then
// the converter is built inside it; each is reached through its global,
// which points at it only while it exists. The backdrop owns the converter,
// as a window owns its parts.
class ProgramWindows
{
public:
    ProgramWindows();
    ~ProgramWindows();

    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    // The converter stands centred in the backdrop, in front. Its controls
    // take the keyboard as soon as the desktop activates the backdrop; a
    // desktop that activates no new window shows them all the same.
    void show();

private:
    std::unique_ptr<TForm2> m_backdrop;
};
