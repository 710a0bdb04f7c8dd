#include "downloads/start_download.h"
#include "platform/net/downloader.h"
#include "platform/storage/files.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "platform/ui/runtime.h"
#include "shell/globals.h"
#include "shell/start_routine.h"
#include "state/program_state.h"
#include "support/refusing_port.h"
#include "support/stand_in_notice.h"
#include "support/stand_in_pictures.h"
#include "support/stand_in_server.h"
#include "support/temporary_program_directory.h"
#include "support/ui_session.h"
#include "support/wine_prefix.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using platform::Text;
namespace fs = std::filesystem;

// A file of a megabyte whose first 64 KiB come at once and the rest never, until the server stops.
void ServeStalledFile(test::StandInServer& server) {
    server.Get("", "/stalled.zip", [&server](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(1 << 20, "application/zip",
                                      [&server](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset == 0) {
                                              const std::string first(64 * 1024, 'x');
                                              return sink.write(first.data(), first.size());
                                          }
                                          server.WaitUnlessStopped(std::chrono::seconds(60));
                                          return false;
                                      });
    });
}

// Hands a download of `url` into `path` to the one downloader, as a download start does.
bool StartStalledDownload(const std::string& url, const fs::path& path) {
    std::lock_guard lock(state::DownloaderLock());
    platform::TaskParam task = state::DownloadTask;
    task.Options = 4096;
    task.Url = url;
    task.LocalPath = platform::PathText(path);
    task.StopWait = 5000;
    return platform::DownloadAddTask(state::Downloader, task);
}

// The clean-up keeps the hero icons' group for workers until the process ends; a test process
// goes on, so it frees the group itself.
void ReleaseGlobalsForGood() {
    shell::ReleaseGlobals();
    platform::exui_leixiaohui_GroupphotoEx(state::HeroIconImages);
    state::HeroIconImages = nullptr;
}

bool HasFiles(const fs::path& folder) {
    return fs::exists(folder) && !fs::is_empty(folder);
}

TEST(InitGlobals, CreatesTheObjectsAndTheTaskDefaults) {
    test::StartRuntimeOnce();
    shell::InitGlobals();
    EXPECT_NE(state::SkinThumbnailImages, nullptr);
    EXPECT_NE(state::HeroIconImages, nullptr);
    EXPECT_NE(state::AppliedMarkImages, nullptr);
    EXPECT_NE(state::WeeklyFreeIconImages, nullptr);
    EXPECT_NE(state::Registry, nullptr);
    EXPECT_NE(state::MainMenu, nullptr);
    ASSERT_NE(state::Downloader, nullptr);
    EXPECT_FALSE(platform::DownloadIsBusy(state::Downloader));

    const platform::TaskParam& task = state::DownloadTask;
    const std::pair<int, int> numbers[] = {
        {task.Options, 1},         {task.Connections, 1},
        {task.SpeedLimit, 0},      {task.ConnectTimeout, 20000},
        {task.SendTimeout, 20000}, {task.ReceiveTimeout, 20000},
        {task.StopWait, 1000},     {task.ReceiveSize, 20480},
        {task.SendSize, 1024},     {task.FtpTransferMode, 1},
    };
    for (const auto& [actual, expected] : numbers)
        EXPECT_EQ(actual, expected);
    EXPECT_EQ(task.FtpUser, "anonymous");
    EXPECT_EQ(task.FtpPassword.size(), 17u);
    EXPECT_NE(task.FtpPassword.find('@'), Text::npos);
    EXPECT_EQ(task.ModeExtensions, ".exe|.rar|.zip|.gif|.jpg|.mp3|.rm");
    for (const Text* text : {&task.Url, &task.LocalPath, &task.FtpRemoteName, &task.Proxy, &task.Referer})
        EXPECT_EQ(*text, "");
    EXPECT_EQ(task.MessageRoutine, nullptr);
    EXPECT_EQ(task.EventRoutine, nullptr);
    ReleaseGlobalsForGood();
}

TEST(ReleaseGlobals, ReleasesOnceForEachInit) {
    test::StartRuntimeOnce();
    shell::InitGlobals();
    state::GameDirectory = "C:\\Games\\LOL";
    state::OfficialSiteUrl = "http://www.site.localhost/";
    state::TextAdLinks[7] = "http://ad.localhost/8";

    ASSERT_EQ(platform::exui_zairuweitucongzijieji_GroupphotoEx(state::HeroIconImages,
                                                                test::MakePicture(2, 2, "PNG", 0xFF0000)),
              1);

    shell::ReleaseGlobals();
    EXPECT_EQ(state::Downloader, nullptr);
    EXPECT_EQ(state::SkinThumbnailImages, nullptr);
    // The hero icons lose their pictures but stay usable for a worker that is still adding one.
    ASSERT_NE(state::HeroIconImages, nullptr);
    EXPECT_EQ(platform::exui_quweitujubing_GroupphotoEx(state::HeroIconImages, 1), -1);
    EXPECT_EQ(state::MainMenu, nullptr);
    EXPECT_EQ(state::Registry, nullptr);
    EXPECT_EQ(state::GameDirectory.Get(), "");
    EXPECT_EQ(state::OfficialSiteUrl.Get(), "");
    EXPECT_EQ(state::TextAdLinks[7].Get(), "");
    EXPECT_EQ(state::DownloadTask.FtpUser, "");

    // A second clean-up finds nothing of its own to release.
    state::GameDirectory = "C:\\after";
    shell::ReleaseGlobals();
    EXPECT_EQ(state::GameDirectory.Get(), "C:\\after");
    platform::exui_leixiaohui_GroupphotoEx(state::HeroIconImages);

    shell::InitGlobals();
    EXPECT_NE(state::Downloader, nullptr);
    ReleaseGlobalsForGood();
    EXPECT_EQ(state::GameDirectory.Get(), "");
}

TEST(ReleaseGlobals, StopsARunningDownloadFirstAndRefusesLaterStarts) {
    test::StartRuntimeOnce();
    test::TemporaryProgramDirectory program;
    test::StandInServer server;
    ServeStalledFile(server);
    server.Start();
    const fs::path folder = program.Path() / "downloads";
    fs::create_directories(folder);
    shell::InitGlobals();
    ASSERT_TRUE(StartStalledDownload(server.Url("/stalled.zip"), folder / "pack.zip"));
    ASSERT_TRUE(test::PumpUntil([] { return platform::DownloadGetDoneLength(state::Downloader) > 0; }));

    ReleaseGlobalsForGood();

    // The stopped download leaves nothing behind, and a worker that starts one now is refused
    // instead of reaching a destroyed downloader.
    EXPECT_FALSE(HasFiles(folder));
    EXPECT_FALSE(
        downloads::StartDownload(server.Url("/stalled.zip"), platform::PathText(folder), "late.zip"));
    EXPECT_FALSE(HasFiles(folder));
}

// The whole run as the program makes it: the runtime, StartRoutine and the end of the program,
// in a process of its own. The program is ended by `end` while a download runs; the exit clean-up
// stops the download, so that its partial file is gone once the process has ended with `code`.
void RunUntilEndedDuringADownload(void (*end)(), int code) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Chosen by the test process and inherited by the process that runs the program.
    const char* const variable = "WARDROBE_TEST_DOWNLOAD_FOLDER";
    if (std::getenv(variable) == nullptr) {
        const fs::path chosen = fs::temp_directory_path() / ("wardrobe-exit-" + std::to_string(::getpid()));
        fs::remove_all(chosen);
        ::setenv(variable, chosen.c_str(), 1);
    }
    const fs::path folder = std::getenv(variable);

    EXPECT_EXIT(
        {
            auto require = [](bool ok, const char* what) {
                if (!ok) {
                    std::fprintf(stderr, "not so: %s\n", what);
                    std::_Exit(3);
                }
            };
            test::StartRuntimeOnce();
            test::TemporaryProgramDirectory program;
            test::WinePrefix prefix;
            prefix.SetGameDirectory("C:\\Games\\LOL");
            test::RefusingPort refusing;
            const std::string nowhere = "127.0.0.1:" + std::to_string(refusing.Port());
            program.SetSetting("NoticeHost", nowhere);
            program.SetSetting("StatisticsPageUrl", "http://" + nowhere + "/");
            test::StandInServer server;
            ServeStalledFile(server);
            server.Start();
            fs::create_directories(folder);
            test::MessageBoxRecorder boxes;

            std::thread user([&] {
                while (!platform::WindowExists(state::MainWindow))
                    std::this_thread::yield();
                // The state was there before the window: its created event found it.
                require(platform::ReadPropertyInt(state::MainWindow, "选择夹热点", platform::PropTop) == 115,
                        "marker at 115");
                require(platform::ReadPropertyText(state::MainWindow, "编辑框EX1", platform::PropValue) ==
                            "C:\\Games\\LOL",
                        "game directory shown");
                require(platform::MenuItemTitles(state::MainMenu).size() == 2, "two menu items");
                require(StartStalledDownload(server.Url("/stalled.zip"), folder / "pack.zip"),
                        "download taken");
                while (platform::DownloadGetDoneLength(state::Downloader) == 0)
                    std::this_thread::yield();
                require(HasFiles(folder), "partial file written");
                end();
            });
            user.detach();
            platform::EndProgram(shell::StartRoutine());
        },
        testing::ExitedWithCode(code), "");

    EXPECT_TRUE(fs::exists(folder));
    EXPECT_FALSE(HasFiles(folder));
    fs::remove_all(folder);
}

TEST(StartRoutineDeathTest, RunsUntilTheExitButtonAndCleansUpAtTheEnd) {
    RunUntilEndedDuringADownload([] { platform::RaiseEvent(state::MainWindow, "退出按钮", 0); }, 0);
}

// As a session that logs out ends its programs: through the same exit clean-up.
TEST(StartRoutineDeathTest, SigtermDuringADownloadEndsInOrderAndLeavesNoPartFile) {
    RunUntilEndedDuringADownload([] { ::kill(::getpid(), SIGTERM); }, 128 + SIGTERM);
}

// The exit button while the notice worker still waits for the notice: the program ends in order at
// once, and the worker, whose notice would offer a database update, never gets as far as asking.
TEST(StartRoutineDeathTest, ClosingWhileTheNoticeIsFetchedDoesNotWaitForTheWorker) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            test::StartRuntimeOnce();
            test::TemporaryProgramDirectory program;
            test::WinePrefix prefix;
            prefix.SetGameDirectory("C:\\Games\\LOL");
            test::StandInServer server;
            test::StandInNotice notice;
            server.Add(notice);
            server.Start();
            test::NoticeNote note;
            note.dataVersion = "3";
            notice.SetDocument(test::EscapedNotice(note, "disk.localhost"));
            server.Misbehave("/yws/", {.delay = std::chrono::seconds(3)});
            program.SetSetting("NoticeHost", notice.Host());
            program.SetSetting("NoticeId", notice.NoteId());
            program.SetSetting("StatisticsPageUrl", server.Url("/statistics"));
            platform::SetMessageBoxAnswerer([](const Text& text, int, const Text&) {
                std::fprintf(stderr, "box <%s>\n", text.c_str());
                return 7;
            });

            std::thread user([&] {
                auto noticeAsked = [&] {
                    for (const test::RecordedRequest& request : server.Requests())
                        if (request.target.rfind("/yws/", 0) == 0)
                            return true;
                    return false;
                };
                while (!noticeAsked())
                    std::this_thread::yield();
                platform::RaiseEvent(state::MainWindow, "退出按钮", 0);
            });
            user.detach();
            platform::EndProgram(shell::StartRoutine());
        },
        testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("box <")));
}

} // namespace
