#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// Tells a screen reader what the result lines say once a conversion has
// settled, without taking the focus: an invisible notification that is shown
// anew with the lines' text. The keystroke filter blanks the lines before the
// conversion fills them, so the lines are read only once the event that
// changed them has been handled and the window shows them, and blank or
// hidden lines are not announced. It works only while an assistive
// technology listens (QAccessible::isActive()).
class ResultAnnouncer final : public QWidget
{
    Q_OBJECT

public:
    // `upper` and `lower` are the result lines, read top first.
    ResultAnnouncer(const QLabel &upper, const QLabel &lower, QWidget *parent);

    // A result line's caption or visibility has changed.
    void resultLinesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    // What the result lines say, as a screen reader hears it; empty when
    // there is nothing to say.
    QString announcement() const;
    void announce();

    const QLabel &m_upper;
    const QLabel &m_lower;
    bool m_pending = false;
};
