#pragma once

// What a test of the windows' logic needs around it: the runtime started once per test process (the
// main thread becomes the UI thread), events pumped while a worker or the downloader waits on the UI
// thread, message boxes answered and recorded, and the addresses handed to the browser recorded.

#include "platform/text/text.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <map>
#include <mutex>
#include <vector>

namespace test {

// Starts the runtime on the calling thread the first time; later calls do nothing.
void StartRuntimeOnce();

// Handles the UI thread's events until `done` holds; false when `timeout` passed first.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));
// Runs `routine` on a thread of its own, as the program starts its workers, and handles the UI
// thread's events until it has ended; false when it took longer than `timeout`.
bool RunWorker(const std::function<void()>& routine,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

struct RecordedBox {
    platform::Text text;
    int style = 0;
    platform::Text title;

    bool operator==(const RecordedBox&) const = default;
};
// How a box that differs from the one expected shows in a test's failure.
void PrintTo(const RecordedBox& box, std::ostream* out);

// Answers every message box while it lives: by its title when an answer was given for it, else 1
// (OK). Boxes are recorded in the order they came.
class MessageBoxRecorder {
  public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void Answer(const platform::Text& title, int answer);
    std::vector<RecordedBox> Boxes() const;
    bool Shown(const platform::Text& title) const;

  private:
    mutable std::mutex m_mutex;
    std::map<platform::Text, int> m_answers;
    std::vector<RecordedBox> m_boxes;
};

// Records every address handed to the browser while it lives (one recorder at a time).
class UrlRecorder {
  public:
    UrlRecorder();
    ~UrlRecorder();
    UrlRecorder(const UrlRecorder&) = delete;
    UrlRecorder& operator=(const UrlRecorder&) = delete;

    std::vector<platform::Text> Opened() const;
};

} // namespace test
