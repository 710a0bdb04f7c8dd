#include "support/thread_watch.h"

#include <filesystem>
#include <string>

namespace test {
namespace {

// Thread ids count up and come round again only after the system's whole range, so an id that
// appears is a thread that was not there before.
std::set<int> RunningThreads() {
    std::set<int> ids;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(std::stoi(entry.path().filename().string()));
    return ids;
}

} // namespace

ThreadWatch::ThreadWatch() : m_before(RunningThreads()) {}

std::vector<int> ThreadWatch::Started() const {
    std::vector<int> started;
    for (int id : RunningThreads())
        if (!m_before.contains(id))
            started.push_back(id);
    return started;
}

} // namespace test
