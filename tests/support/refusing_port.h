#pragma once

// A loopback port that refuses every connection: bound, so that nobody else takes it, but not
// listening.

namespace test {

class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int Port() const { return m_port; }

  private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace test
