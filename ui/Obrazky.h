#pragma once

#include "ui/image.h"

#include <functional>
#include <utility>

// A picture control that tells its owner when the mouse pointer comes over it
// and when the pointer leaves it, each time with the control itself as
// sender. An unset handler does nothing.
class TImage2 : public TImage
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TImage2(QWidget *parent = nullptr);

    void setOnMouseEnter(TNotifyEvent handler) { m_onMouseEnter = std::move(handler); }
    void setOnMouseLeave(TNotifyEvent handler) { m_onMouseLeave = std::move(handler); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TNotifyEvent m_onMouseEnter;
    TNotifyEvent m_onMouseLeave;
};
