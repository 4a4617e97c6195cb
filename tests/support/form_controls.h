#pragma once

#include "ui/main.h"

#include <QLatin1StringView>
#include <QWidget>

// A control of the converter window by its name; a test cannot go on
// without it.
template <typename T = QWidget> T *control(const char *name)
{
    T *const found = Form1->findChild<T *>(QLatin1StringView(name));
    if (!found)
        qFatal("The converter window has no control %s", name);
    return found;
}
