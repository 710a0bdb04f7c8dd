#pragma once

// A program run as a process of its own and timed from outside: from just before it is spawned to
// just after it has been reaped, so that its start-up, the loading of its libraries and its exit
// count, whichever program it is. The benchmarks time both sides of a comparison this way.

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct ProcessRun {
    bool started = false;           // false: the program could not be started (not installed)
    int exitCode = -1;              // -1 when it ended by a signal
    long long startNanoseconds = 0; // MonotonicNanoseconds() just before the spawn
    double seconds = 0;             // from just before the spawn to just after the reaping
    std::string output;             // what it wrote to its standard output
};

// Runs `arguments`, the first naming the program (looked up in PATH when it holds no "/"), with this
// process's environment and its standard error discarded, and waits for its end.
ProcessRun RunProcess(const std::vector<std::string>& arguments);

// CLOCK_MONOTONIC in nanoseconds: a moment that a child process can report and its parent compare.
long long MonotonicNanoseconds();

// The folder of the running executable, where the helper programs of a benchmark are built.
std::filesystem::path ExecutableFolder();

} // namespace bench
