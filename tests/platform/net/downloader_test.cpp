#include "platform/net/downloader.h"
#include "platform/storage/files.h"
#include "support/capped_server.h"
#include "support/stand_in_server.h"
#include "support/temporary_program_directory.h"
#include "support/thread_watch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using platform::Download;
using platform::TaskParam;
using platform::Text;

struct Event {
    int event, task, value1, value2, taskAgain;
};

// The event routine is a plain function, as the program's is, so what it sees goes through here.
struct EventLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Event> events;
    // Read by the routine at event 4, when the task still counts as running.
    std::atomic<Download*> speedProbe{nullptr};
    long long speedAtFinish = 0;
    // While set, the routine holds event 3 until it is cleared.
    bool holdTotalSize = false;
    bool holding = false;
} g_log;

int RecordEvent(int event, int task, int value1, int value2, int taskAgain) {
    std::unique_lock lock(g_log.mutex);
    if (event == platform::DownloadEventFinished && g_log.speedProbe)
        g_log.speedAtFinish = platform::DownloadGetSpeed(g_log.speedProbe);
    g_log.events.push_back({event, task, value1, value2, taskAgain});
    g_log.changed.notify_all();
    if (event == platform::DownloadEventTotalSize && g_log.holdTotalSize) {
        g_log.holding = true;
        g_log.changed.notify_all();
        g_log.changed.wait(lock, [] { return !g_log.holdTotalSize; });
        g_log.holding = false;
    }
    return 0;
}

void HoldTotalSize(bool hold) {
    {
        std::lock_guard lock(g_log.mutex);
        g_log.holdTotalSize = hold;
    }
    g_log.changed.notify_all();
}

// Larger than any disk.
constexpr std::size_t VastSize = std::size_t{1} << 60;

std::string PatternBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class DownloaderTest : public testing::Test {
  protected:
    void SetUp() override {
        {
            std::lock_guard lock(g_log.mutex);
            g_log.events.clear();
            g_log.speedProbe = nullptr;
            g_log.speedAtFinish = 0;
            g_log.holdTotalSize = false;
        }
        m_server.Get("", "/file", [this](const httplib::Request& request, httplib::Response& response) {
            m_server.ServeBytes(request, response, m_content);
        });
        m_server.Get("", "/trickle", [this](const httplib::Request&, httplib::Response& response) {
            // Pieces of 4 KiB every 5 ms, without a size: one connection, bytes arriving for a while.
            response.set_chunked_content_provider(
                "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= m_trickle.size() || !m_server.WaitUnlessStopped(5ms)) {
                        sink.done();
                        return true;
                    }
                    std::size_t piece = std::min<std::size_t>(4096, m_trickle.size() - offset);
                    return sink.write(m_trickle.data() + offset, piece);
                });
        });
        m_server.Get("", "/close-delimited", [this](const httplib::Request&, httplib::Response& response) {
            // Neither a size nor chunks: only the closing of the connection ends the body, here after
            // half of it or after all of it.
            response.set_content_provider(
                "application/octet-stream", [this](std::size_t offset, httplib::DataSink& sink) {
                    const std::size_t end = m_cutCloseDelimited ? m_content.size() / 2 : m_content.size();
                    if (offset >= end) {
                        sink.done();
                        return !m_cutCloseDelimited;
                    }
                    return sink.write(m_content.data() + offset, std::min<std::size_t>(65536, end - offset));
                });
        });
        // A file announced larger than any disk, of which a thousand bytes come: as the range asked for,
        // and as the whole file.
        m_server.Get("", "/vast-range", [](const httplib::Request&, httplib::Response& response) {
            response.status = 206;
            response.set_header("Content-Range", "bytes 0-999/" + std::to_string(VastSize));
            response.set_content(std::string(1000, 'v'), "application/octet-stream");
        });
        m_server.Get("", "/vast-whole", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(VastSize, "application/octet-stream",
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              return offset == 0 &&
                                                     sink.write(std::string(1000, 'v').data(), 1000);
                                          });
        });
        m_server.Start();
        m_download = platform::DownloadCreate();
    }

    void TearDown() override {
        HoldTotalSize(false);
        if (m_download)
            platform::DownloadDestroy(m_download);
        m_server.Stop();
    }

    // The task as the program fills it for every download.
    TaskParam Task(const std::string& path, const std::string& name = "pack.zip") const {
        TaskParam task;
        task.Options = 4096;
        task.Url = m_server.Url(path);
        task.LocalPath = platform::PathText(m_folder.Path()) + "\\" + name;
        task.Connections = 5;
        task.ConnectTimeout = 5000;
        task.SendTimeout = 5000;
        task.ReceiveTimeout = 10000;
        task.StopWait = 1000;
        task.ReceiveSize = 10240;
        task.EventRoutine = RecordEvent;
        return task;
    }

    std::optional<Event> WaitForFinished(std::chrono::seconds limit = 30s) {
        std::unique_lock lock(g_log.mutex);
        auto finished = [] {
            for (const Event& event : g_log.events)
                if (event.event == platform::DownloadEventFinished)
                    return true;
            return false;
        };
        if (!g_log.changed.wait_for(lock, limit, finished))
            return std::nullopt;
        for (const Event& event : g_log.events)
            if (event.event == platform::DownloadEventFinished)
                return event;
        return std::nullopt;
    }

    // Adds `task` and waits for its end: the finished event; none when the task was refused or did not
    // end in time.
    std::optional<Event> RunToFinish(const TaskParam& task) {
        if (!platform::DownloadAddTask(m_download, task)) {
            ADD_FAILURE() << "task refused: " << task.Url;
            return std::nullopt;
        }
        return WaitForFinished();
    }

    // The object is idle once the routine has returned from event 4.
    bool WaitUntilIdle() {
        for (int i = 0; i < 2000 && platform::DownloadIsBusy(m_download); ++i)
            std::this_thread::sleep_for(1ms);
        return !platform::DownloadIsBusy(m_download);
    }

    std::vector<Event> Events() {
        std::lock_guard lock(g_log.mutex);
        return g_log.events;
    }

    int FileRequests(const std::string& path = "/file") const {
        int count = 0;
        for (const auto& request : m_server.Requests())
            count += request.target == path;
        return count;
    }

    void ClearEvents() {
        std::lock_guard lock(g_log.mutex);
        g_log.events.clear();
    }

    // Names in the folder: the download may leave its file and nothing else (settings.ini is the
    // program directory's own).
    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
            if (entry.path().filename() != "settings.ini")
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TemporaryProgramDirectory m_folder;
    test::StandInServer m_server;
    std::string m_content = PatternBytes(3 * 1024 * 1024 + 12345, 7);
    std::string m_trickle = PatternBytes(512 * 1024, 9);
    std::atomic<bool> m_cutCloseDelimited{false};
    Download* m_download = nullptr;
};

TEST_F(DownloaderTest, FetchesTheWholeFileOverFiveConnectionsAndReplacesTheOldOne) {
    std::ofstream(m_folder.Path() / "pack.zip") << "an older pack";
    auto finished = RunToFinish(Task("/file"));
    ASSERT_TRUE(finished);
    ASSERT_TRUE(WaitUntilIdle());

    EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), m_content);
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"pack.zip"});
    // The size once, then the end, both for the same task.
    std::vector<Event> events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, platform::DownloadEventTotalSize);
    EXPECT_EQ(events[0].value1, static_cast<int>(m_content.size()));
    EXPECT_EQ(events[1].event, platform::DownloadEventFinished);
    EXPECT_EQ(events[1].value1, static_cast<int>(m_content.size()));
    EXPECT_EQ(events[1].value2, 1);
    EXPECT_EQ(events[0].task, events[1].task);
    EXPECT_EQ(events[1].task, events[1].taskAgain);

    // One request learns the size; four more fetch the other fifths. A connection that finishes
    // early may take over part of another's fifth besides.
    std::set<std::string> ranges;
    for (const auto& request : m_server.Requests())
        for (const auto& line : request.headerLines)
            if (line.rfind("Range:", 0) == 0)
                ranges.insert(line);
    const std::size_t fifth = (m_content.size() + 4) / 5;
    std::set<std::string> fifths = {"Range: bytes=0-"};
    for (std::size_t start = fifth; start < m_content.size(); start += fifth)
        fifths.insert("Range: bytes=" + std::to_string(start) + "-" +
                      std::to_string(std::min(start + fifth, m_content.size()) - 1));
    EXPECT_EQ(fifths.size(), 5u);
    for (const std::string& range : fifths)
        EXPECT_EQ(ranges.count(range), 1u) << range;

    EXPECT_EQ(platform::DownloadGetDoneLength(m_download), 0);
    EXPECT_EQ(platform::DownloadGetSpeed(m_download), 0);
}

TEST_F(DownloaderTest, AServerThatIgnoresRangesGivesTheWholeFileOverOneConnection) {
    m_server.IgnoreRanges(true);
    auto finished = RunToFinish(Task("/file"));
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->value2, 1);
    EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), m_content);
    EXPECT_EQ(FileRequests(), 1);
    EXPECT_EQ(Events().front().event, platform::DownloadEventTotalSize);
}

TEST_F(DownloaderTest, AFileOfUnknownSizeEndsWhereTheAnswerEndsAndTellsNoSize) {
    auto finished = RunToFinish(Task("/trickle"));
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->value2, 1);
    EXPECT_EQ(finished->value1, static_cast<int>(m_trickle.size()));
    EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), m_trickle);
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(DownloaderTest, CutOffAnswersAreFetchedAgainOrTheTaskFailsLeavingNothing) {
    struct Case {
        const char* name;
        test::Misbehaviour how;
        bool completes;
        bool ignoreRanges = false;
    };
    const std::vector<Case> cases = {
        {"two answers cut short", {.truncateBodyAt = 100000, .times = 2}, true},
        {"two connections reset", {.resetConnection = true, .times = 2}, true},
        // Each try brings bytes, so a range is tried again for as long as it takes.
        {"every answer cut short", {.truncateBodyAt = 100000}, true},
        // Without ranges the file is fetched again from its first byte, not continued.
        {"whole file cut short once", {.truncateBodyAt = 100000, .times = 1}, true, true},
        {"whole file cut short every time", {.truncateBodyAt = 100000}, false, true},
        {"every answer cut before its first byte", {.truncateBodyAt = 0}, false},
        // A try that brings less than 64 KiB makes no progress.
        {"every answer cut after a few bytes", {.truncateBodyAt = 1000}, false},
        {"every connection reset", {.resetConnection = true}, false},
        {"not found", {.status = 404}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_folder.Path() / "pack.zip", std::ios::trunc) << "an older pack";
        {
            std::lock_guard lock(g_log.mutex);
            g_log.events.clear();
        }
        m_server.BehaveNormally();
        m_server.Misbehave("/file", c.how);
        m_server.IgnoreRanges(c.ignoreRanges);

        auto finished = RunToFinish(Task("/file"));
        ASSERT_TRUE(finished);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(finished->value2, c.completes ? 1 : 0);
        EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), c.completes ? m_content : "an older pack");
        EXPECT_EQ(FolderContents(), std::vector<std::string>{"pack.zip"});
        EXPECT_EQ(Events().back().event, platform::DownloadEventFinished);
    }
}

// Every try brings a thousand bytes and then nothing, the connection left open: each try ends after
// the receive time-out, and with the program's time-outs the fourth one fails the download some 45 s
// after it began.
TEST_F(DownloaderTest, AServerThatStallsAfterAFewBytesOnEveryTryFailsTheDownload) {
    std::ofstream(m_folder.Path() / "pack.zip") << "an older pack";
    m_server.Misbehave("/file", {.stallBodyAt = 1000});

    ASSERT_TRUE(platform::DownloadAddTask(m_download, Task("/file")));
    auto finished = WaitForFinished(120s);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(finished->value2, 0);
    EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), "an older pack");
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"pack.zip"});
}

// Tries that bring less than 64 KiB make no progress: a server that stalls just short of that, and
// one that sends 400 bytes a second, which is below the least rate of a connection and so ends its
// try like a stall. The receive time-out is cut to 2 s, so that the four tries end soon.
TEST_F(DownloaderTest, TricklingTriesFailTheDownload) {
    struct Case {
        const char* name;
        test::Misbehaviour how;
    };
    const std::vector<Case> cases = {
        {"stalls after 60000 bytes", {.stallBodyAt = 60000}},
        {"sends 400 bytes a second", {.bytesPerSecond = 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(m_folder.Path() / "pack.zip", std::ios::trunc) << "an older pack";
        ClearEvents();
        m_server.BehaveNormally();
        m_server.Misbehave("/file", c.how);
        TaskParam task = Task("/file");
        task.ReceiveTimeout = 2000;

        ASSERT_TRUE(platform::DownloadAddTask(m_download, task));
        auto finished = WaitForFinished(60s);
        ASSERT_TRUE(finished);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(finished->value2, 0);
        EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), "an older pack");
        EXPECT_EQ(FolderContents(), std::vector<std::string>{"pack.zip"});
    }
}

// A server that holds each connection to 64 KiB/s, as a cloud disk may, is slow but never stalled:
// each connection runs its fifth, 5 s long, in one try, though the receive time-out is cut to 2 s.
TEST_F(DownloaderTest, ConnectionsHeldTo64KiBPerSecondRunTheirRangesInOneTry) {
    const std::string content = PatternBytes(5 * 320 * 1024, 11);
    test::CappedServer capped(
        content.size(),
        [&](std::size_t offset, char* out, std::size_t count) {
            std::copy_n(content.data() + offset, count, out);
        },
        std::vector<double>(5, 64 * 1024));
    TaskParam task = Task("/file");
    task.Url = capped.Url();
    task.ReceiveTimeout = 2000;

    auto finished = RunToFinish(task);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(finished->value2, 1);
    EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), content);
    EXPECT_EQ(capped.Requests(), 5);
}

// A size that the folder has no room for fails the download at its first answer: nothing written,
// nothing tried again, no size reported.
TEST_F(DownloaderTest, AFileLargerThanTheFreeSpaceFailsAtOnce) {
    for (const char* path : {"/vast-range", "/vast-whole"}) {
        SCOPED_TRACE(path);
        std::ofstream(m_folder.Path() / "pack.zip", std::ios::trunc) << "an older pack";
        ClearEvents();

        auto finished = RunToFinish(Task(path));
        ASSERT_TRUE(finished);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(finished->value2, 0);
        EXPECT_EQ(finished->value1, 0);
        EXPECT_EQ(Events().size(), 1u);
        EXPECT_EQ(FileRequests(path), 1);
        EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), "an older pack");
        EXPECT_EQ(FolderContents(), std::vector<std::string>{"pack.zip"});
    }
}

TEST_F(DownloaderTest, ABodyThatOnlyTheClosedConnectionEndsIsNeverTakenForWhole) {
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut in the middle" : "closed after the last byte");
        std::ofstream(m_folder.Path() / "pack.zip", std::ios::trunc) << "an older pack";
        {
            std::lock_guard lock(g_log.mutex);
            g_log.events.clear();
        }
        m_server.ClearRequests();
        m_cutCloseDelimited = cut;

        auto finished = RunToFinish(Task("/close-delimited"));
        ASSERT_TRUE(finished);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(finished->value2, 0);
        EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), "an older pack");
        EXPECT_EQ(FolderContents(), std::vector<std::string>{"pack.zip"});
        // Another try would be no better.
        EXPECT_EQ(m_server.Requests().size(), 1u);
    }
}

// Connections capped at different rates: those that finish early take over the far parts of the
// slower ones' ranges, and every byte is still written once, in its place.
TEST_F(DownloaderTest, ConnectionsThatFinishTakeOverTheWorkOfSlowerOnes) {
    constexpr double MiB = 1024 * 1024;
    struct Case {
        const char* name;
        std::vector<double> rates;
    };
    const std::vector<Case> cases = {
        {"connection k at (k + 1) / 2 MiB/s", {0.5 * MiB, 1 * MiB, 1.5 * MiB, 2 * MiB, 2.5 * MiB}},
        {"four at 2 MiB/s, one at 0.2 MiB/s", {2 * MiB, 2 * MiB, 2 * MiB, 2 * MiB, 0.2 * MiB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_folder.Path() / "pack.zip");
        {
            std::lock_guard lock(g_log.mutex);
            g_log.events.clear();
        }
        test::CappedServer capped(
            m_content.size(),
            [this](std::size_t offset, char* out, std::size_t count) {
                std::copy_n(m_content.data() + offset, count, out);
            },
            c.rates);
        TaskParam task = Task("/file");
        task.Url = capped.Url();

        ASSERT_TRUE(platform::DownloadAddTask(m_download, task));
        int mostDone = 0;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!WaitForFinished(0s) && std::chrono::steady_clock::now() < deadline) {
            mostDone = std::max(mostDone, platform::DownloadGetDoneLength(m_download));
            std::this_thread::sleep_for(5ms);
        }
        std::optional<Event> finished = WaitForFinished();
        ASSERT_TRUE(finished);
        ASSERT_TRUE(WaitUntilIdle());

        EXPECT_EQ(finished->value2, 1);
        EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), m_content);
        // Each byte counted once: no range was written over by another.
        EXPECT_EQ(finished->value1, static_cast<int>(m_content.size()));
        EXPECT_LE(mostDone, static_cast<int>(m_content.size()));
        EXPECT_GT(capped.Requests(), task.Connections);
        EXPECT_EQ(FolderContents(), std::vector<std::string>{"pack.zip"});
    }
}

TEST_F(DownloaderTest, PartFilesThatNoDownloadHoldsAreRemovedWhenTheNextDownloadToTheFolderStarts) {
    const std::filesystem::path folder = m_folder.Path();
    const std::filesystem::path elsewhere = folder / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    for (const char* name : {"old.zip.Ab12Cd.part", "pack.zip.x9Y8z7.part", "held.zip.Qw3Er4.part",
                             "notes.part", "pack.zip.abc.part", "pack.zip.Ab12Cd.partial"})
        std::ofstream(folder / name) << "left behind";
    std::ofstream(elsewhere / "old.zip.Ab12Cd.part") << "left behind";
    // A download of another run of the program still writing its part file holds it locked.
    const int held = ::open((folder / "held.zip.Qw3Er4.part").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    auto finished = RunToFinish(Task("/file"));
    ::close(held);
    ASSERT_TRUE(finished);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(finished->value2, 1);
    EXPECT_EQ(FolderContents(),
              (std::vector<std::string>{"elsewhere", "held.zip.Qw3Er4.part", "notes.part", "pack.zip",
                                        "pack.zip.Ab12Cd.partial", "pack.zip.abc.part"}));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "old.zip.Ab12Cd.part"));
}

TEST_F(DownloaderTest, RefusesAddressesItCannotFetchAndASecondTaskWhileBusy) {
    const std::vector<Text> refused = {"网盘访问密码错误", "", "ftp://127.0.0.1/file", "file:///etc/hostname",
                                       "127.0.0.1/file"};
    for (const Text& url : refused) {
        TaskParam task = Task("/file");
        task.Url = url;
        EXPECT_FALSE(platform::DownloadAddTask(m_download, task)) << url;
        EXPECT_FALSE(platform::DownloadIsBusy(m_download));
    }
    TaskParam upload = Task("/file");
    upload.Options = 8192;
    EXPECT_FALSE(platform::DownloadAddTask(m_download, upload));

    HoldTotalSize(true);
    ASSERT_TRUE(platform::DownloadAddTask(m_download, Task("/file")));
    EXPECT_TRUE(platform::DownloadIsBusy(m_download));
    EXPECT_FALSE(platform::DownloadAddTask(m_download, Task("/file", "other.zip")));
    HoldTotalSize(false);
    ASSERT_TRUE(WaitForFinished());
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "other.zip"));
    // Idle again: the next task is taken, with an upper-case scheme too.
    TaskParam next = Task("/file", "other.zip");
    next.Url = "HTTP" + next.Url.substr(4);
    EXPECT_TRUE(platform::DownloadAddTask(m_download, next));
}

TEST_F(DownloaderTest, ADirectoryGivenWithATrailingBackslashTakesTheFileAsWell) {
    TaskParam task = Task("/file");
    task.LocalPath = platform::PathText(m_folder.Path()) + "\\\\pack.zip";
    auto finished = RunToFinish(task);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->value2, 1);
    EXPECT_EQ(ReadFile(m_folder.Path() / "pack.zip"), m_content);
}

TEST_F(DownloaderTest, AMissingFolderFailsTheTask) {
    TaskParam task = Task("/file");
    task.LocalPath = platform::PathText(m_folder.Path()) + "\\absent\\pack.zip";
    auto finished = RunToFinish(task);
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->value2, 0);
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "absent"));
}

TEST_F(DownloaderTest, SpeedCountsEachReceivedByteOnceAndResetsOnEveryReading) {
    g_log.speedProbe = m_download;
    ASSERT_TRUE(platform::DownloadAddTask(m_download, Task("/trickle")));
    long long sum = 0;
    int lastDone = 0;
    bool doneNeverShrank = true;
    while (!WaitForFinished(0s)) {
        sum += platform::DownloadGetSpeed(m_download);
        int done = platform::DownloadGetDoneLength(m_download);
        doneNeverShrank = doneNeverShrank && (done >= lastDone || done == 0);
        lastDone = done;
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(WaitUntilIdle());
    {
        std::lock_guard lock(g_log.mutex);
        sum += g_log.speedAtFinish;
    }
    EXPECT_EQ(sum, static_cast<long long>(m_trickle.size()));
    EXPECT_TRUE(doneNeverShrank);
    EXPECT_EQ(platform::DownloadGetSpeed(m_download), 0);
}

TEST_F(DownloaderTest, DestroyStopsASlowDownloadAndLeavesNothing) {
    m_server.Misbehave("/file", {.delay = 60s});
    ASSERT_TRUE(platform::DownloadAddTask(m_download, Task("/file")));
    std::this_thread::sleep_for(100ms);
    platform::DownloadDestroy(m_download);
    m_download = nullptr;
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(FolderContents().empty());
}

TEST_F(DownloaderTest, DestroyDoesNotWaitForeverForABlockedEventRoutine) {
    HoldTotalSize(true);
    TaskParam task = Task("/file");
    task.StopWait = 200;
    test::ThreadWatch threads;
    ASSERT_TRUE(platform::DownloadAddTask(m_download, task));
    {
        std::unique_lock lock(g_log.mutex);
        ASSERT_TRUE(g_log.changed.wait_for(lock, 10s, [] { return g_log.holding; }));
    }
    platform::DownloadDestroy(m_download); // returns although the routine still holds the thread
    m_download = nullptr;
    HoldTotalSize(false);
    // The thread left behind ends by itself: its part file goes, and no end is reported.
    for (int i = 0; i < 5000 && !threads.Started().empty(); ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(threads.Started().empty());
    EXPECT_TRUE(FolderContents().empty());
    EXPECT_EQ(Events().size(), 1u);
}

} // namespace
