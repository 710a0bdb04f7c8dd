#include "platform/ui/end_signals.h"

#include "platform/ui/runtime.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// A signal handler may do next to nothing: it passes the signal's number through this pipe to a
// thread that can end the program.
int g_pipe[2] = {-1, -1};

void OnSignal(int number) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t written = write(g_pipe[1], &byte, 1);
    errno = saved;
}

void EndOnFirstSignal() {
    unsigned char number = 0;
    ssize_t count = 0;
    while ((count = read(g_pipe[0], &number, 1)) < 0 && errno == EINTR) {
    }
    if (count == 1)
        EndProgram(128 + number);
}

} // namespace

void EndProgramOnSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (pipe2(g_pipe, O_CLOEXEC) != 0)
            return;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        // The handler is used once: should the orderly end hang, the same signal again ends the process.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        std::thread(EndOnFirstSignal).detach();
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    });
}

} // namespace platform
