#pragma once

// A step of the test's own, taken on the UI thread right before the next call that a worker hands to
// it, while the worker waits for that call: it falls between the worker's steps before that call and
// those after it, however fast the worker runs.

#include <functional>
#include <memory>

namespace test {

class BeforeHandedCall {
  public:
    // `action` runs once, before the first handed call that comes while `armed()` holds; the calls
    // come while the UI thread's events are handled (PumpUntil, RunWorker).
    BeforeHandedCall(std::function<bool()> armed, std::function<void()> action);
    ~BeforeHandedCall();
    BeforeHandedCall(const BeforeHandedCall&) = delete;
    BeforeHandedCall& operator=(const BeforeHandedCall&) = delete;

    // Whether `action` has run.
    bool Done() const;

  private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

} // namespace test
