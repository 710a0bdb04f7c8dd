#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/runtime.h"
#include "platform/ui/threads.h"
#include "support/hand_over_watch.h"
#include "support/qt_runtime.h"

#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::Text;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// Each case runs in a child process of its own; a child that deadlocks is ended by the alarm, which
// fails the expectation on the exit code.
void StartChild() {
    ::alarm(30);
    test::StartQtRuntime();
    // The error box answers at once and tells the parent what it showed.
    platform::SetMessageBoxAnswerer([](const Text& text, int style, const Text& title) {
        std::fprintf(stderr, "box [%s] [%s] style %d\n", title.c_str(), text.c_str(), style);
        return 1;
    });
}

std::atomic<int> g_exitRuns{0};

void ExitRoutine() {
    std::fprintf(stderr, "exit routine ran %d on ui %d\n", ++g_exitRuns, platform::IsUiThread() ? 1 : 0);
}

[[noreturn]] void RunUiThreadForever() {
    QEventLoop loop;
    loop.exec();
    std::abort();
}

class RuntimeExitTest : public testing::Test {
  protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(RuntimeExitTest, EndProgramFromWorkersRunsTheExitRoutineOnceOnTheUiThread) {
    EXPECT_EXIT(
        {
            StartChild();
            platform::SetExitRoutine(ExitRoutine);
            for (int i = 0; i < 2; ++i)
                std::thread([] { platform::EndProgram(7); }).detach();
            RunUiThreadForever();
        },
        testing::ExitedWithCode(7), AllOf(HasSubstr("exit routine ran 1 on ui 1"), Not(HasSubstr("ran 2"))));
}

TEST_F(RuntimeExitTest, SigtermAndSigintEndTheProgramThroughTheExitRoutine) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(
            {
                StartChild();
                platform::SetExitRoutine(ExitRoutine);
                ::kill(::getpid(), signal);
                RunUiThreadForever();
            },
            testing::ExitedWithCode(128 + signal), HasSubstr("exit routine ran 1 on ui 1"));
    }
}

TEST_F(RuntimeExitTest, ARuntimeErrorOnAWorkerEndsWithMinusOneAndNoExitRoutine) {
    EXPECT_EXIT(
        {
            StartChild();
            platform::SetExitRoutine(ExitRoutine);
            std::thread([] { platform::RaiseRuntimeError("数据库未打开"); }).detach();
            RunUiThreadForever();
        },
        testing::ExitedWithCode(255),
        AllOf(HasSubstr("box [错误] [运行时出错!\n错误信息：数据库未打开]"), Not(HasSubstr("exit routine"))));
}

TEST_F(RuntimeExitTest, AMissingControlOrPropertyIsARuntimeError) {
    struct Case {
        const char* name;
        std::function<void()> access;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"missing window", [] { platform::WriteProperty("NoWindow", "标签EX1", 8, 1); }, "NoWindow"},
        {"missing control", [] { platform::ReadPropertyInt("MainWindow", "标签EX99", 8); },
         "MainWindow.标签EX99"},
        {"property the control lacks",
         [] { platform::WriteProperty("MainWindow", "标签EX1", 12, Text("x")); }, "MainWindow.标签EX1"},
        {"not a timer", [] { platform::TickTimer("MainWindow", "标签EX1"); }, "MainWindow.标签EX1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                StartChild();
                platform::SetExitRoutine(ExitRoutine);
                platform::LoadWindow("MainWindow", false);
                // From a worker, as the notice worker writes its controls.
                std::thread(c.access).detach();
                RunUiThreadForever();
            },
            testing::ExitedWithCode(255),
            AllOf(HasSubstr("[错误] [运行时出错!"), HasSubstr(c.message), Not(HasSubstr("exit routine"))));
    }
}

TEST_F(RuntimeExitTest, AStartWindowThatCannotBeLoadedEndsTheProgram) {
    EXPECT_EXIT(
        {
            StartChild();
            platform::SetExitRoutine(ExitRoutine);
            platform::LoadStartWindow("NoSuchWindow");
        },
        testing::ExitedWithCode(255),
        AllOf(HasSubstr("box [错误] [运行时出错!\n错误信息：载入启动窗口失败] style 16"),
              Not(HasSubstr("exit routine"))));
}

TEST_F(RuntimeExitTest, TheExitDoesNotWaitForAWorkerThatWaitsOnTheUiThread) {
    // The exit routine waits for a worker (as the downloader is stopped) while that worker is waiting
    // for the UI thread to write a property; the worker's wait must give up.
    EXPECT_EXIT(
        {
            StartChild();
            platform::LoadWindow("MainWindow", false);
            static std::thread* worker = nullptr;
            worker = new std::thread([] {
                for (int i = 0; !platform::IsEnding(); ++i)
                    platform::WriteProperty("MainWindow", "标签EX5", 8, i);
                platform::WriteProperty("MainWindow", "标签EX5", 8, Text("after the end"));
                std::fprintf(stderr, "worker gave up\n");
            });
            platform::SetExitRoutine([] {
                worker->join();
                std::fprintf(stderr, "exit routine joined the worker\n");
            });
            // Once the worker's writes go through it is in its loop; the program ends as its next
            // write reaches the UI thread, before that write is done, so the worker waits for it.
            test::PumpUntil([] { return platform::ReadPropertyInt("MainWindow", "标签EX5", 8) >= 1; });
            test::HandOverWatch nextWrite([] { platform::EndProgram(3); });
            RunUiThreadForever();
        },
        testing::ExitedWithCode(3),
        AllOf(HasSubstr("worker gave up"), HasSubstr("exit routine joined the worker")));
}

TEST_F(RuntimeExitTest, TheMessageLoopEndsWithTheLastWindowAndTheExitRoutineRunsAfter) {
    EXPECT_EXIT(
        {
            StartChild();
            platform::SetExitRoutine(ExitRoutine);
            platform::RegisterRoutine("OnMainWindowCreated", [](const platform::EventArgs&) {
                // A worker still busy with the window when it goes neither holds up the end nor
                // finds the window missing.
                std::thread([] {
                    while (true)
                        platform::ReadPropertyInt("MainWindow", "进度条EX1", 8);
                }).detach();
                // The exit button, once the loop runs.
                QTimer::singleShot(20, [] { platform::DestroyUnit("MainWindow"); });
            });
            platform::LoadStartWindow("MainWindow");
            platform::RunMessageLoop();
            std::fprintf(stderr, "message loop ended, ending %d\n", platform::IsEnding() ? 1 : 0);
            platform::EndProgram(0);
        },
        testing::ExitedWithCode(0),
        AllOf(HasSubstr("message loop ended, ending 1"), HasSubstr("exit routine ran 1 on ui 1")));
}

} // namespace
