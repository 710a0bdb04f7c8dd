/*
 * Checks how download progress is computed and shown: the percent, the speed in kilobytes and the
 * caption that joins them, then what a timer tick writes into the main window's bar and label. The
 * tick tests share one runtime and window for the suite and give each test a fresh downloader
 * under the downloader lock. The last fixture runs a real download against a local server that
 * sends 64 KiB of a mebibyte and then stalls, so ticks can be checked against known done and total
 * lengths.
 */
#include "downloads/progress.h"
#include "downloads/start_download.h"
#include "platform/net/downloader.h"
#include "platform/storage/files.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"
#include "support/stand_in_server.h"
#include "support/ui_session.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using platform::Text;

TEST(ProgressArithmetic, PercentRoundsHalfAwayFromZero) {
    struct Case {
        double done, total, percent;
    };
    // 1 of 8 is 12.5 % and shows 13; 1013 of 2048 is about 49.46 % and shows 49; a total of 0
    // gives 0 instead of dividing.
    const Case cases[] = {
        {512, 1024, 50}, {1, 8, 13}, {1013, 2048, 49}, {2048, 2048, 100},
        {0, 2048, 0},    {3, 8, 38}, {1, 16, 6}, // 37.5 % and 6.25 %
        {5, 0, 0},       {0, 0, 0},              // no total yet: nothing to divide by
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
        EXPECT_EQ(downloads::ProgressPercent(c.done, c.total), c.percent);
    }
}

TEST(ProgressArithmetic, SpeedIsKilobytesRoundedHalfAwayFromZero) {
    struct Case {
        double bytes, speed;
    };
    // Speed is bytes over 1024: 1536 is 1.5 and shows 2, 1535 just under 1.5 shows 1, 512 is 0.5
    // and shows 1, 511 shows 0.
    const Case cases[] = {{1536, 2}, {1535, 1}, {512, 1}, {511, 0}, {0, 0}, {10240, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(downloads::ProgressSpeed(c.bytes), c.speed);
    }
}

TEST(ProgressArithmetic, CaptionJoinsSpeedAndPercent) {
    EXPECT_EQ(downloads::ProgressCaption(123, 57), "速度：123 Kb/s 已下载：57 %");
    EXPECT_EQ(downloads::ProgressCaption(0, 100), "速度：0 Kb/s 已下载：100 %");
    // The colons are full-width (GBK A3 BA); the spaces and the percent sign are ASCII.
    EXPECT_EQ(downloads::ProgressCaption(2, 50), "\xCB\xD9\xB6\xC8\xA3\xBA"
                                                 "2 Kb/s \xD2\xD1\xCF\xC2\xD4\xD8\xA3\xBA"
                                                 "50 %");
}

class ProgressTickTest : public testing::Test {
  protected:
    // Runs once for the whole suite, so the window is loaded and the routines are registered
    // before any test ticks a timer.
    static void SetUpTestSuite() {
        test::StartRuntimeOnce();
        ASSERT_TRUE(platform::LoadWindow(state::MainWindow, false));
        downloads::RegisterDownloadRoutines();
    }

    void SetUp() override {
        // A new downloader for each test starts with a done length of zero, which the expected
        // captions depend on.
        std::lock_guard lock(state::DownloaderLock());
        state::Downloader = platform::DownloadCreate();
    }

    void TearDown() override {
        std::lock_guard lock(state::DownloaderLock());
        platform::DownloadDestroy(state::Downloader);
        // Setting the pointer to null after destroying it keeps later readers away from a freed
        // downloader.
        state::Downloader = nullptr;
    }
};

// Idle downloader: no bytes done and none since the last tick.
TEST_F(ProgressTickTest, EachTimerShowsItsOwnDownload) {
    struct Case {
        const char* timer;
        const char* bar; // none for the database
        const char* label;
    };
    const Case cases[] = {
        {"时钟1", "进度条EX1", "标签EX2"},
        {"时钟2", nullptr, "标签EX5"},
        {"时钟3", "进度条EX2", "标签EX6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        for (const Case& other : cases) {
            // Every label and bar is seeded before the tick, so a write by the wrong timer shows
            // up as a changed value.
            platform::WriteProperty(state::MainWindow, other.label, platform::PropValue, Text("untouched"));
            if (other.bar)
                platform::WriteProperty(state::MainWindow, other.bar, platform::PropValue, 77);
        }
        // A nonzero total means the 0 % below comes from no bytes being done, not from the
        // zero-total case.
        state::DownloadTotalSize = 4096.0;

        platform::TickTimer(state::MainWindow, c.timer);

        for (const Case& other : cases) {
            // Comparing addresses picks out the case that was ticked, since the cases are walked
            // twice.
            const bool ticked = &other == &c;
            EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, other.label, platform::PropValue),
                      ticked ? Text("速度：0 Kb/s 已下载：0 %") : Text("untouched"));
            if (other.bar) {
                EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, other.bar, platform::PropValue),
                          ticked ? 0 : 77);
            }
        }
    }
}

// With no total the bar drops to 0 whatever it held before; ShowSkinProgress writes the same bar
// and label that 时钟1 writes.
TEST_F(ProgressTickTest, ATickBeforeAnyTotalShowsZero) {
    state::DownloadTotalSize = 0.0;
    platform::WriteProperty(state::MainWindow, "进度条EX1", platform::PropValue, 40);
    downloads::ShowSkinProgress();
    EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, "进度条EX1", platform::PropValue), 0);
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "标签EX2", platform::PropValue),
              "速度：0 Kb/s 已下载：0 %");
}

// A download of a mebibyte whose first 64 KiB arrive and the rest never, while the server lives: the
// ticks show what arrived against the announced total. The server outlives the downloader, which
// the fixture destroys first.
class ProgressOfARunningDownloadTest : public ProgressTickTest {
  protected:
    // 1,048,576 bytes announced, 65,536 sent: exactly 6.25 %.
    static constexpr std::size_t WholeSize = 1 << 20;
    static constexpr std::size_t ArrivedSize = 64 * 1024;

    void SetUp() override {
        ProgressTickTest::SetUp();
        m_folder =
            std::filesystem::temp_directory_path() / ("wardrobe-progress-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        // The provider announces the whole size but writes only at offset 0; any later call waits
        // and then returns false, so the download never gets past 64 KiB.
        m_server.Get("", "/stalled.zip", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(WholeSize, "application/zip",
                                          [this](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset == 0) {
                                                  const std::string first(ArrivedSize, 'x');
                                                  return sink.write(first.data(), first.size());
                                              }
                                              // Waiting unless stopped lets a server stop end the
                                              // wait at once, instead of holding teardown for up
                                              // to 60 seconds.
                                              m_server.WaitUnlessStopped(std::chrono::seconds(60));
                                              return false;
                                          });
        });
        m_server.Start();
    }
    void TearDown() override {
        ProgressTickTest::TearDown();
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path m_folder;
    test::StandInServer m_server;
};

TEST_F(ProgressOfARunningDownloadTest, TicksShowTheSpeedAndTheShareDone) {
    // Starting from 0 means the total awaited below can only have come from the server's response.
    state::DownloadTotalSize = 0.0;
    ASSERT_TRUE(
        downloads::StartDownload(m_server.Url("/stalled.zip"), platform::PathText(m_folder), "pack.zip"));
    // Ticks must come after both the announced total and all 64 KiB have arrived, or the percent
    // and speed would vary from run to run.
    ASSERT_TRUE(test::PumpUntil([] {
        return state::DownloadTotalSize.load() == WholeSize &&
               platform::DownloadGetDoneLength(state::Downloader) == static_cast<int>(ArrivedSize);
    }));

    // 64 KiB since the downloader began, of a mebibyte: 6.25 % shows 6.
    platform::TickTimer(state::MainWindow, "时钟1");
    EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, "进度条EX1", platform::PropValue), 6);
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "标签EX2", platform::PropValue),
              "速度：64 Kb/s 已下载：6 %");

    // Each tick takes the speed count: nothing has come since the last one.
    platform::TickTimer(state::MainWindow, "时钟2");
    // 时钟2 writes only its label, since it has no bar; the percent stays 6 because the done length
    // has not moved.
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "标签EX5", platform::PropValue),
              "速度：0 Kb/s 已下载：6 %");
}

} // namespace
