/*
 * Test helpers around the UI runtime: start it once, pump Qt events while waiting, run a routine
 * on a worker thread while the caller pumps, and record message boxes and opened URLs through
 * platform hooks. Each recorder installs its hook when built and removes it when destroyed, and
 * the recorded lists are read and written under mutexes.
 */
#include "support/ui_session.h"

#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/runtime.h"
#include "support/qt_runtime.h"

#include <QCoreApplication>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace test {
namespace {

std::mutex g_openedMutex;
std::vector<platform::Text> g_opened;

bool RecordOpened(const platform::Text& url) {
    std::lock_guard lock(g_openedMutex);
    g_opened.push_back(url);
    return true;
}

} // namespace

void StartRuntimeOnce() {
    static int argc = 1;
    static char name[] = "wardrobe-test";
    static char* argv[] = {name, nullptr};
    // A function-local static is initialised once, even if several threads call, so the runtime
    // starts only on the first call; argc and argv are static so they outlive this call.
    static const bool started = [] {
        EndWithoutStaticDestructors();
        platform::RuntimeStartUp(argc, argv);
        return true;
    }();
    (void)started;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Events are handled for up to 10 ms per round, and the deadline is checked only while
        // done() is false, so a late success still returns true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool RunWorker(const std::function<void()>& routine, std::chrono::milliseconds timeout) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        routine();
        done = true;
    });
    // The calling thread keeps pumping events meanwhile, so a routine that waits on it can go on;
    // join waits for the routine even after a timeout.
    const bool finished = PumpUntil([&] { return done.load(); }, timeout);
    worker.join();
    return finished;
}

MessageBoxRecorder::MessageBoxRecorder() {
    platform::SetMessageBoxAnswerer(
        [this](const platform::Text& text, int style, const platform::Text& title) {
            std::lock_guard lock(m_mutex);
            m_boxes.push_back({text, style, title});
            auto answer = m_answers.find(title);
            // A title with no answer set gets 1.
            return answer == m_answers.end() ? 1 : answer->second;
        });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    platform::SetMessageBoxAnswerer({});
}

void MessageBoxRecorder::Answer(const platform::Text& title, int answer) {
    std::lock_guard lock(m_mutex);
    m_answers[title] = answer;
}

std::vector<RecordedBox> MessageBoxRecorder::Boxes() const {
    std::lock_guard lock(m_mutex);
    return m_boxes;
}

bool MessageBoxRecorder::Shown(const platform::Text& title) const {
    std::lock_guard lock(m_mutex);
    for (const RecordedBox& box : m_boxes)
        if (box.title == title)
            return true;
    return false;
}

void PrintTo(const RecordedBox& box, std::ostream* out) {
    *out << "{" << testing::PrintToString(box.text) << ", " << box.style << ", "
         << testing::PrintToString(box.title) << "}";
}

UrlRecorder::UrlRecorder() {
    {
        // RecordOpened answers true for every URL; its list is cleared here, so each recorder sees
        // only the URLs opened while it lives.
        std::lock_guard lock(g_openedMutex);
        g_opened.clear();
    }
    platform::SetUrlOpener(RecordOpened);
}

UrlRecorder::~UrlRecorder() {
    platform::SetUrlOpener(nullptr);
}

std::vector<platform::Text> UrlRecorder::Opened() const {
    std::lock_guard lock(g_openedMutex);
    return g_opened;
}

} // namespace test
