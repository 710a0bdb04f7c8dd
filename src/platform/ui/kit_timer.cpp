/*
 * A timer control: writing the value property sets its period in milliseconds and starts or stops
 * a precise QTimer whose ticks raise the tick event. Every other property goes to the generic
 * control.
 */
#include "platform/ui/kit_timer.h"

namespace platform::kit {

KitTimer::KitTimer(KitWindow* window, ControlTemplate definition, QWidget* parent)
    : KitInvisible(window, std::move(definition), parent) {
    // Slides tick every millisecond; a coarse timer would stretch them.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Raise(TimerTickEvent); });
}

bool KitTimer::Read(int property, PropertyValue& value) {
    if (property != PropValue)
        return KitControl::Read(property, value);
    value = m_period;
    return true;
}

bool KitTimer::Write(int property, const PropertyValue& value) {
    if (property != PropValue)
        return KitControl::Write(property, value);
    m_period = AsInt(value);
    // Zero or a negative period stops it. start restarts the timer even at an unchanged period, so
    // rewriting the same period delays the next tick.
    if (m_period > 0)
        m_timer.start(m_period);
    else
        m_timer.stop();
    return true;
}

} // namespace platform::kit
