#pragma once

// Watches, while it lives, the work that other threads hand to the UI thread (a worker's
// platform::RunOnUiThread): a test waits for the hand-over that follows what it looks for, however
// long the worker takes to get there, instead of for a while. Every queued call to the application
// object counts, so it suits tests in which one worker hands work over.

#include <QObject>
#include <functional>

namespace test {

class HandOverWatch : public QObject {
  public:
    // `onArrival` runs on the UI thread as each hand-over arrives, before its work runs.
    explicit HandOverWatch(std::function<void()> onArrival = {});
    ~HandOverWatch() override;
    HandOverWatch(const HandOverWatch&) = delete;
    HandOverWatch& operator=(const HandOverWatch&) = delete;

    // The hand-overs that have arrived. A pump of the UI thread's events that has seen one arrive
    // returns after its work has run.
    int Arrived() const { return m_arrived; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> m_onArrival;
    int m_arrived = 0;
};

} // namespace test
