#include "ui/result_announcer.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

// Posted to the announcer when the result lines have changed.
const QEvent::Type announceEvent = QEvent::Type(QEvent::registerEventType());

QAccessibleInterface *announcerAccessible(const QString &className, QObject *object)
{
    // Screen readers (Orca among them) speak a notification when it is shown.
    if (className == QLatin1StringView(ResultAnnouncer::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

void installAnnouncerAccessible()
{
    QAccessible::installFactory(announcerAccessible);
}

QString shownText(const QLabel &line)
{
    return line.isVisible() ? line.text() : QString();
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(installAnnouncerAccessible)

ResultAnnouncer::ResultAnnouncer(const QLabel &upper, const QLabel &lower, QWidget *parent)
    : QWidget(parent), m_upper(upper), m_lower(lower)
{
    // Nothing to see or to focus: it exists for screen readers alone.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
}

void ResultAnnouncer::resultLinesChanged()
{
    // Without an assistive technology the screen alone shows the result.
    if (m_pending || !QAccessible::isActive())
        return;
    m_pending = true;
    // The next repaint of the window puts the lines on the screen.
    window()->installEventFilter(this);
}

bool ResultAnnouncer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest) {
        watched->removeEventFilter(this);
        // Posted while the window repaints, the announcement comes once
        // the frame is on the screen: a key costs no more than its frame.
        QCoreApplication::postEvent(this, new QEvent(announceEvent), Qt::LowEventPriority);
    }
    return false;
}

bool ResultAnnouncer::event(QEvent *event)
{
    if (event->type() != announceEvent)
        return QWidget::event(event);
    announce();
    return true;
}

QString ResultAnnouncer::announcement() const
{
    QStringList lines;
    for (const QLabel *const line : {&m_upper, &m_lower})
        if (const QString text = shownText(*line); !text.isEmpty())
            lines << text;
    return lines.join(QStringLiteral(", "));
}

void ResultAnnouncer::announce()
{
    m_pending = false;
    const QString text = announcement();
    if (text.isEmpty())
        return;
    hide();
    setAccessibleName(text);
    show();
}
