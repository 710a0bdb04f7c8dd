#pragma once

// The application runtime for tests: started once per test process, with the test's thread as the UI
// thread and a program directory of its own, and the windows' controls by name. Tests that use
// windows, controls, message boxes or the UI thread call StartQtRuntime first.

#include "platform/text/text.h"
#include "platform/ui/kit_iconbox.h"
#include "platform/ui/kit_window.h"

#include <QPoint>
#include <filesystem>
#include <functional>
#include <thread>

class QWidget;

namespace test {

// As the program ends with _Exit, so does a test process that started the runtime, once gtest has
// written its results: a worker the runtime started (a picture still being decoded among them) may
// still run, and must not meet static objects being destroyed under it, also those made after the
// runtime started. Both ways of starting the runtime call this.
void EndWithoutStaticDestructors();

// The HTML view's statistics page is no web address, so a window a test opens fetches nothing; a
// test that wants the page sets StatisticsPageUrl in a program directory of its own.
void StartQtRuntime();
const std::filesystem::path& RuntimeProgramDirectory();

// Null when the window or control does not exist.
platform::kit::KitWindow* Window(const platform::Text& window);
QWidget* ControlWidget(const platform::Text& window, const platform::Text& control);
platform::kit::KitIconbox* IconList(const platform::Text& window, const platform::Text& control);

// Handles UI events (deferred deletions included) until `done` holds or `timeoutMs` has passed; the
// final value of `done`.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000);
void PumpEvents();
// Waits for `thread` while the UI thread goes on handling what the thread hands to it.
void JoinPumping(std::thread& thread);
// Destroys every window that is left, so the next test starts from none.
void CloseAllWindows();

// The user's mouse and keyboard on a widget (point in the widget's coordinates).
void Press(QWidget* widget, QPoint point);
void Release(QWidget* widget, QPoint point);
void Click(QWidget* widget, QPoint point);
void PressKey(QWidget* widget, int qtKey);

} // namespace test
