#pragma once

class QColor;
class QWidget;

// Gives `window` and its controls fixed colours, whatever the desktop's
// colour scheme: black captions on `windowColour`, the field black on white
// with a blue selection, hints black on pale yellow. A window whose colour is
// fixed has to fix the colours drawn on it too: a dark scheme would put light
// text on it. A desktop's application style sheet would paint over them, so
// the program sets none and takes away any that the desktop sets. The
// controls keep the window's font. Call it once the controls exist.
void fixLooks(QWidget &window, const QColor &windowColour);
