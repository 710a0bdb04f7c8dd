#pragma once

// Runs an httplib server's accept loop on 127.0.0.1, on a thread of its own.
//
// httplib marks a server as running before its listening thread makes the server's pool of worker
// threads, so a server that merely runs may still be adding threads to the process. Start() returns
// only once every worker exists: a test that lists the process's threads after that sees none of the
// server's come later, whatever the machine's speed or cores.

#include <condition_variable>
#include <cstddef>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace test {

class ListeningThread {
  public:
    ListeningThread() = default;
    ~ListeningThread();
    ListeningThread(const ListeningThread&) = delete;
    ListeningThread& operator=(const ListeningThread&) = delete;

    // Binds `server` to 127.0.0.1 at `port` (0: a free one) and listens with `workers` worker threads.
    // Returns the port; throws when the server cannot listen there.
    int Start(httplib::Server& server, int port, std::size_t workers);
    // Stops the server and waits for its thread; nothing when it has not started.
    void Stop();
    bool Started() const { return m_thread.joinable(); }

  private:
    httplib::Server* m_server = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_whole = false; // the workers exist, and stop() reaches the server
};

} // namespace test
