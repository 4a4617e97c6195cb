#include "ui/looks/fixed_looks.h"

#include "ui/looks/colours.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace {

// A light scheme on the window's colour, every role of every colour group
// set, so that nothing is left for the desktop's palette to fill in.
QPalette lightPalette(const QColor &windowColour)
{
    // From the window colour Qt works out the shades of frames, and black
    // text on white for the field.
    QPalette colours(windowColour, windowColour);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Highlight, Colours::Highlight);
        colours.setColor(group, QPalette::HighlightedText, Colours::HighlightedText);
        colours.setColor(group, QPalette::ToolTipBase, Colours::HintBackground);
        colours.setColor(group, QPalette::ToolTipText, Colours::HintText);
        colours.setColor(group, QPalette::PlaceholderText, Colours::PlaceholderText);
        colours.setColor(group, QPalette::Link, Colours::Link);
        colours.setColor(group, QPalette::LinkVisited, Colours::LinkVisited);
        colours.setColor(group, QPalette::AlternateBase, windowColour);
        // Marks each remaining role as set here.
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            colours.setBrush(group, QPalette::ColorRole(role),
                             colours.brush(group, QPalette::ColorRole(role)));
    }
    return colours;
}

void dropApplicationStyleSheet()
{
    if (!qApp->styleSheet().isEmpty())
        qApp->setStyleSheet(QString());
}

// A desktop's style sheet (qt6ct's, or -stylesheet on the command line) would
// paint boxes and colours of its own over the window's. A platform theme may
// set one after the window exists; the window is told through a style change.
class StyleSheetRefusal : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Not while Qt is still going through its widgets for the new style.
        if (event->type() == QEvent::StyleChange && !qApp->styleSheet().isEmpty())
            QMetaObject::invokeMethod(this, &dropApplicationStyleSheet, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void fixLooks(QWidget &window, const QColor &windowColour)
{
    const QPalette colours = lightPalette(windowColour);
    // Each control gets it, and the window's font, too: while a style sheet
    // is in force, even for a moment, a control takes neither from its window.
    window.setPalette(colours);
    for (QWidget *const control : window.findChildren<QWidget *>()) {
        control->setPalette(colours);
        control->setFont(window.font());
    }
    // Hints are windows of their own, with the hints' palette.
    QToolTip::setPalette(colours);
    dropApplicationStyleSheet();
    window.installEventFilter(new StyleSheetRefusal(&window));
}
