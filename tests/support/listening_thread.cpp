/*
 * Runs an httplib server's accept loop on loopback, on its own thread. Start binds, then installs
 * a task-queue factory that flags and signals when the pool exists. It then starts the listening
 * thread and blocks until that signal arrives. Stop stops the server and joins the thread, and the
 * destructor calls Stop.
 */
#include "support/listening_thread.h"

#include <stdexcept>

namespace test {

ListeningThread::~ListeningThread() {
    Stop();
}

int ListeningThread::Start(httplib::Server& server, int port, std::size_t workers) {
    // Port 0 asks for any free port. A failed bind to a given port becomes -1, so the check below
    // throws.
    if (port == 0)
        port = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port))
        port = -1;
    if (port <= 0)
        throw std::runtime_error("the server cannot listen on 127.0.0.1");

    // The listening thread asks for its pool once it runs and before it accepts anything.
    server.new_task_queue = [this, workers] {
        auto* pool = new httplib::ThreadPool(workers);
        {
            std::lock_guard lock(m_mutex);
            m_whole = true;
        }
        m_changed.notify_all();
        return pool;
    };
    m_server = &server;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    std::unique_lock lock(m_mutex);
    // Start returns only after the listening thread has built its worker pool.
    m_changed.wait(lock, [this] { return m_whole; });
    return port;
}

void ListeningThread::Stop() {
    if (!m_thread.joinable())
        return;
    m_server->stop();
    m_thread.join();
}

} // namespace test
