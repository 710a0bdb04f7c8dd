/*
 * Starts the Qt-based runtime once per process, in a pid-named directory with a settings file. It
 * makes the test program end through _Exit after removing the process temporary folder. It also
 * finds windows and controls by name, pumps events with or without a deadline, joins threads while
 * pumping, and sends synthetic mouse and key events.
 */
#include "support/qt_runtime.h"

#include "platform/ui/controls.h"
#include "platform/ui/kit_control.h"
#include "platform/ui/kit_units.h"
#include "platform/ui/runtime.h"
#include "support/process_temporary_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace test {
namespace {

std::filesystem::path& Directory() {
    // Stays empty until StartQtRuntime runs, which uses it as its run-once flag.
    static std::filesystem::path directory;
    return directory;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint point) {
    // The button is always the left one; it counts as held only on a press.
    Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(point), QPointF(widget->mapToGlobal(point)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The tests' main does not get to remove the process's temporary folder on this way out.
class ExitWithoutStaticDestructors : public testing::EmptyTestEventListener {
    // _Exit skips static destructors, so the folder is removed and output flushed here. The exit
    // code is 0 only when every test passed.
    void OnTestProgramEnd(const testing::UnitTest& unit) override {
        RemoveProcessTemporaryFolder();
        std::fflush(nullptr);
        std::_Exit(unit.Passed() ? 0 : 1);
    }
};

} // namespace

void EndWithoutStaticDestructors() {
    // The static initialiser appends the listener once, however often this is called.
    static const bool listening = [] {
        testing::UnitTest::GetInstance()->listeners().Append(new ExitWithoutStaticDestructors);
        return true;
    }();
    (void)listening;
}

void StartQtRuntime() {
    if (!Directory().empty())
        return;
    // The directory lies under TMPDIR, so it falls inside the process folder once
    // EnterProcessTemporaryFolder has run.
    Directory() = std::filesystem::temp_directory_path() / ("wardrobe-runtime-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Directory());
    std::ofstream(Directory() / "settings.ini") << "[settings]\nStatisticsPageUrl=about:blank\n";

    EndWithoutStaticDestructors();

    // argc and argv are static so they outlive this call, as Qt's application object needs.
    static int argc = 1;
    static char name[] = "wardrobe-tests";
    static char* argv[] = {name, nullptr};
    platform::RuntimeStartUp(argc, argv, Directory());
}

const std::filesystem::path& RuntimeProgramDirectory() {
    return Directory();
}

platform::kit::KitWindow* Window(const platform::Text& window) {
    return platform::kit::FindWindow(window);
}

QWidget* ControlWidget(const platform::Text& window, const platform::Text& control) {
    platform::kit::KitWindow* owner = Window(window);
    // Gives null when the window or the control is not found.
    platform::kit::KitControl* found = owner ? owner->Control(control) : nullptr;
    return found ? found->Widget() : nullptr;
}

platform::kit::KitIconbox* IconList(const platform::Text& window, const platform::Text& control) {
    return dynamic_cast<platform::kit::KitIconbox*>(ControlWidget(window, control));
}

void PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // DeferredDelete events are sent explicitly after processEvents, so deleteLater'd objects
    // really go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // done() is checked before each round, and the time-out only between rounds, each of which
    // processes events for up to 10 ms.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void JoinPumping(std::thread& thread) {
    std::atomic<bool> finished{false};
    // The join happens on a watcher thread, so this thread keeps pumping and can run any work the
    // joined thread hands to the UI thread. The final watcher.join still waits past the 60-second
    // pump.
    std::thread watcher([&] {
        thread.join();
        finished = true;
    });
    PumpUntil([&] { return finished.load(); }, 60000);
    watcher.join();
}

void CloseAllWindows() {
    for (platform::kit::KitWindow* window : platform::kit::Windows())
        platform::DestroyUnit(window->Name());
    // Pumping after the destroys lets the windows' deferred deletions run.
    PumpEvents();
}

void Press(QWidget* widget, QPoint point) {
    SendMouse(widget, QEvent::MouseButtonPress, point);
}

void Release(QWidget* widget, QPoint point) {
    SendMouse(widget, QEvent::MouseButtonRelease, point);
}

void Click(QWidget* widget, QPoint point) {
    Press(widget, point);
    Release(widget, point);
}

void PressKey(QWidget* widget, int qtKey) {
    QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace test
