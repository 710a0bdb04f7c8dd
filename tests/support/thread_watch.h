#pragma once

// Tells whether a step started a thread: the threads of this process that the system lists now and
// did not list when the watch began. A worker whose first step waits for the UI thread cannot end
// while the test holds the UI thread, so it is listed however slowly it gets going.

#include <set>
#include <vector>

namespace test {

class ThreadWatch {
  public:
    ThreadWatch();

    // The ids of the threads started since the watch began and still running.
    std::vector<int> Started() const;

  private:
    std::set<int> m_before;
};

} // namespace test
