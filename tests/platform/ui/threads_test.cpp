/*
 * Tests that work started on other threads reaches the UI through the platform layer. It covers
 * handed-over work, property reads and writes, message boxes and timer events, each running on the
 * UI thread, and StartThread running its routine off it. SetUp starts the Qt runtime and loads
 * MainWindow non-modally. TearDown clears the message-box answerer and closes every window, so no
 * test inherits another's answerer or windows. Each worker is joined with test::JoinPumping rather
 * than a plain join, and the expected results assume the UI side keeps running while the worker
 * waits.
 */
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/runtime.h"
#include "platform/ui/threads.h"
#include "support/qt_runtime.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using platform::Text;

const Text Main = "MainWindow";

class ThreadsTest : public testing::Test {
  protected:
    void SetUp() override {
        test::StartQtRuntime();
        ASSERT_TRUE(platform::LoadWindow(Main, false));
    }
    void TearDown() override {
        platform::SetMessageBoxAnswerer({});
        test::CloseAllWindows();
    }
};

// The expected order requires that the worker's own step runs off the UI thread and that
// RunOnUiThread does not return in the worker until the handed-over lambda has finished. If it
// returned early, "after" could precede "on ui", or the step would read "dropped" when the call
// reports false.
TEST_F(ThreadsTest, WorkHandedOverRunsOnTheUiThreadBeforeTheWorkersNextStep) {
    EXPECT_TRUE(platform::IsUiThread());
    std::vector<std::string> steps;
    std::thread worker([&] {
        steps.push_back(platform::IsUiThread() ? "worker on ui" : "worker");
        bool ran =
            platform::RunOnUiThread([&] { steps.push_back(platform::IsUiThread() ? "on ui" : "elsewhere"); });
        steps.push_back(ran ? "after" : "dropped");
    });
    test::JoinPumping(worker);
    EXPECT_EQ(steps, (std::vector<std::string>{"worker", "on ui", "after"}));

    // On the UI thread itself the work runs at once.
    bool inline_ = false;
    EXPECT_TRUE(platform::RunOnUiThread([&] { inline_ = true; }));
    EXPECT_TRUE(inline_);
}

// Each of the 200 rounds writes and then immediately reads back from the worker, so a read that
// overtook its own write counts as a mismatch. i % 101 keeps the value within 0..100, and the last
// round leaves 200 % 101 = 99.
TEST_F(ThreadsTest, AWorkersPropertyWritesLandInOrderAndItsReadsSeeThem) {
    std::atomic<int> mismatches{0};
    std::thread worker([&] {
        for (int i = 1; i <= 200; ++i) {
            platform::WriteProperty(Main, "进度条EX1", platform::PropValue, i % 101);
            platform::WriteProperty(Main, "标签EX2", platform::PropValue, "第" + std::to_string(i) + "步");
            if (platform::ReadPropertyInt(Main, "进度条EX1", platform::PropValue) != i % 101 ||
                platform::ReadPropertyText(Main, "标签EX2", platform::PropValue) !=
                    "第" + std::to_string(i) + "步")
                ++mismatches;
        }
    });
    test::JoinPumping(worker);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(platform::ReadPropertyInt(Main, "进度条EX1", platform::PropValue), 200 % 101);
    EXPECT_EQ(platform::ReadPropertyText(Main, "标签EX2", platform::PropValue), "第200步");
}

// The answerer records what it was asked and whether it ran on the UI thread, and its answer must
// travel back to the worker. The style 36 and both texts are expected to arrive unchanged.
TEST_F(ThreadsTest, AWorkersMessageBoxIsAnsweredOnTheUiThread) {
    std::vector<std::tuple<Text, int, Text, bool>> shown;
    platform::SetMessageBoxAnswerer([&](const Text& text, int style, const Text& title) {
        shown.emplace_back(text, style, title, platform::IsUiThread());
        return platform::MessageBoxYes;
    });
    int answer = 0;
    std::thread worker(
        [&] { answer = platform::ShowMessageBox("发现新版本，是否更新？", 36, "数据库更新"); });
    test::JoinPumping(worker);
    EXPECT_EQ(answer, platform::MessageBoxYes);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_tuple(Text("发现新版本，是否更新？"), 36, Text("数据库更新"), true));
}

// 时钟1 ticking is expected to call the routine registered as ShowSkinProgress. Registering an empty
// function afterwards unbinds it for later tests.
TEST_F(ThreadsTest, AnEventRaisedByAWorkerRunsItsRoutineOnTheUiThread) {
    std::atomic<bool> onUi{false};
    platform::RegisterRoutine("ShowSkinProgress",
                              [&](const platform::EventArgs&) { onUi = platform::IsUiThread(); });
    std::thread worker([] { platform::TickTimer(Main, "时钟1"); });
    test::JoinPumping(worker);
    EXPECT_TRUE(onUi);
    platform::RegisterRoutine("ShowSkinProgress", {});
}

// State 0 means not yet run, 1 means it ran on the UI thread and 2 means it ran elsewhere.
// PumpUntil keeps the UI running while waiting, in case the routine needs it.
TEST_F(ThreadsTest, StartThreadRunsTheRoutineOnAThreadOfItsOwn) {
    std::atomic<int> state{0};
    platform::StartThread([&] { state = platform::IsUiThread() ? 1 : 2; });
    EXPECT_TRUE(test::PumpUntil([&] { return state != 0; }));
    EXPECT_EQ(state, 2);
}

} // namespace
