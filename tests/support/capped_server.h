#pragma once

// A server on 127.0.0.1 that serves one file with byte ranges and holds each answer to the rate of a
// connection slot, the way a cloud disk caps its connections, each at a rate of its own. An answer
// takes the first free slot, waits while every slot is taken, and gives its slot back when it ends,
// so the file never comes faster than the sum of the slots' rates. Connections are kept open between
// answers.

#include "support/listening_thread.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <string>
#include <vector>

namespace test {

class CappedServer {
  public:
    // Fills `out` with the file's `count` bytes from `offset`.
    using Content = std::function<void(std::size_t offset, char* out, std::size_t count)>;

    // `rates`: bytes per second of each slot, 0 for a slot without a cap.
    CappedServer(std::size_t size, Content content, std::vector<double> rates);
    ~CappedServer();
    CappedServer(const CappedServer&) = delete;
    CappedServer& operator=(const CappedServer&) = delete;

    // The file's address.
    std::string Url() const;
    // Answers begun so far.
    int Requests() const;

  private:
    void Answer(httplib::Response& response);
    int TakeSlot();
    void GiveBack(int slot);
    // Waits until the slot may send `sent` bytes counted from `start`; false when the server stops.
    bool Pace(int slot, std::chrono::steady_clock::time_point start, std::size_t sent);

    std::size_t m_size;
    Content m_content;
    std::vector<double> m_rates;
    httplib::Server m_server;
    ListeningThread m_listening;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_slotTaken;
    int m_requests = 0;
    bool m_stopping = false;
};

} // namespace test
