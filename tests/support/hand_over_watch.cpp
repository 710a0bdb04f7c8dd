#include "support/hand_over_watch.h"

#include <QCoreApplication>
#include <QEvent>

namespace test {

HandOverWatch::HandOverWatch(std::function<void()> onArrival) : m_onArrival(std::move(onArrival)) {
    QCoreApplication::instance()->installEventFilter(this);
}

HandOverWatch::~HandOverWatch() {
    QCoreApplication::instance()->removeEventFilter(this);
}

// A call queued to the application object reaches it as a MetaCall event.
bool HandOverWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall) {
        ++m_arrived;
        if (m_onArrival)
            m_onArrival();
    }
    return false;
}

} // namespace test
