#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Closes the program's message boxes with OK while it lives, and remembers
// how many there were and what the last one showed, so that a test sees a box
// instead of waiting on it. A box runs its own event loop; the watch's timer
// runs inside it.
class ErrorBoxWatch : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        qsizetype buttons = 0;
    };

    ErrorBoxWatch()
    {
        auto *const poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, &ErrorBoxWatch::closeBox);
        poll->start(10);
    }

    int count() const { return m_count; }
    const Seen &last() const { return m_last; }

private:
    void closeBox()
    {
        auto *const box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        ++m_count;
        m_last = {box->windowTitle(), box->text(), box->icon(), box->buttons().size()};
        box->button(QMessageBox::Ok)->click();
    }

    int m_count = 0;
    Seen m_last;
};
