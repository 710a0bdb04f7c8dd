/*
 * Watches the application object's events for queued calls and runs the test's action on the first
 * one that arrives while armed, before that call is delivered.
 */
#include "support/before_handed_call.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace test {

// A worker hands a call to the UI thread as a queued call on the application object.
class BeforeHandedCall::Filter : public QObject {
  public:
    Filter(std::function<bool()> armed, std::function<void()> action)
        : m_armed(std::move(armed)), m_action(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_done && watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall &&
            m_armed()) {
            m_done = true;
            m_action();
        }
        // False lets the call go on to run after the action.
        return false;
    }

    bool m_done = false;

  private:
    std::function<bool()> m_armed;
    std::function<void()> m_action;
};

BeforeHandedCall::BeforeHandedCall(std::function<bool()> armed, std::function<void()> action)
    : m_filter(std::make_unique<Filter>(std::move(armed), std::move(action))) {
    QCoreApplication::instance()->installEventFilter(m_filter.get());
}

BeforeHandedCall::~BeforeHandedCall() {
    // Removed here because m_filter is destroyed only after this body.
    QCoreApplication::instance()->removeEventFilter(m_filter.get());
}

bool BeforeHandedCall::Done() const {
    return m_filter->m_done;
}

} // namespace test
