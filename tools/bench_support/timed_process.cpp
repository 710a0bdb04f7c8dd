/*
 * Spawns a program with posix_spawnp, with its standard output piped back and its standard error
 * sent to /dev/null, reads the output to the end, reaps the child and times the run on the
 * monotonic clock. A child can print a MonotonicNanoseconds reading for its parent to compare.
 */
#include "timed_process.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {
namespace {

std::string ReadToEnd(int file) {
    std::string text;
    char buffer[4096];
    // read returns 0 once every write end is closed; an interrupted call retries, and any other
    // failure keeps what was read.
    for (ssize_t count; (count = ::read(file, buffer, sizeof buffer)) != 0;) {
        if (count > 0)
            text.append(buffer, static_cast<std::size_t>(count));
        else if (errno != EINTR)
            break;
    }
    return text;
}

} // namespace

ProcessRun RunProcess(const std::vector<std::string>& arguments) {
    // posix_spawnp takes non-const char pointers, so the arguments are copied into writable
    // buffers.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    ProcessRun run;
    int pipe[2];
    if (arguments.empty() || ::pipe2(pipe, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    run.startNanoseconds = MonotonicNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned == 0)
        run.output = ReadToEnd(pipe[0]);
    ::close(pipe[0]);
    if (spawned != 0)
        return run;

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
        continue;
    run.seconds = static_cast<double>(MonotonicNanoseconds() - run.startNanoseconds) / 1e9;
    run.started = true;
    // A child ended by a signal has no exit status, so it reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

std::filesystem::path ExecutableFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

} // namespace bench
