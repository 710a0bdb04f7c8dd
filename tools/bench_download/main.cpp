// bench_download [--size MIB] [--capped-size MIB] [--rounds N] [--folder PATH]
//
// Downloads generated files with the downloader from a server on 127.0.0.1 and prints the median
// time of N rounds (3 by default) for each case, with the process's peak resident memory:
//
// - loopback, no cap (MIB mebibytes, 256 by default), over 1 and over 5 connections; when the curl
//   program is installed it fetches the same file from the same server in the same run, and the
//   ratio to it is printed, also to curl followed by an fdatasync of its file, which is the
//   guarantee the downloader gives before it moves a file into place;
// - three servers that cap each connection (--capped-size, 64 MiB by default), downloaded over 5
//   connections: five at 2 MiB/s, connection k at k + 1 MiB/s, and four at 2 MiB/s with one at
//   0.2 MiB/s; the ratio is to the limit, the time the sum of the caps allows.
//
// The files are generated as they are sent and written to disk as they arrive, so the peak memory
// should stay far below their size. Every file is checked byte for byte.

#include "platform/net/downloader.h"
#include "platform/storage/files.h"
#include "support/capped_server.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double MiB = 1024.0 * 1024.0;

// The file's bytes repeat with a period that no range or buffer size divides, so a byte written at
// the wrong offset shows.
class Pattern {
  public:
    Pattern() : m_bytes(Period) {
        std::uint64_t x = 0x9E3779B97F4A7C15ull;
        for (char& byte : m_bytes) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            byte = static_cast<char>(x >> 56);
        }
    }

    void Fill(std::size_t offset, char* out, std::size_t count) const {
        while (count > 0) {
            const std::size_t at = offset % Period;
            const std::size_t piece = std::min(count, Period - at);
            std::memcpy(out, m_bytes.data() + at, piece);
            out += piece;
            offset += piece;
            count -= piece;
        }
    }

  private:
    static constexpr std::size_t Period = (1 << 20) + 4093;
    std::vector<char> m_bytes;
};

const Pattern g_pattern;

struct Finish {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int complete = 0;
} g_finish;

int OnEvent(int event, int, int, int value2, int) {
    if (event == platform::DownloadEventFinished) {
        std::lock_guard lock(g_finish.mutex);
        g_finish.finished = true;
        g_finish.complete = value2;
        g_finish.done.notify_all();
    }
    return 0;
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool Verify(const std::filesystem::path& path, std::size_t size) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> got(1 << 20), expected(1 << 20);
    std::size_t offset = 0;
    while (file.read(got.data(), static_cast<std::streamsize>(got.size())) || file.gcount() > 0) {
        auto count = static_cast<std::size_t>(file.gcount());
        g_pattern.Fill(offset, expected.data(), count);
        if (std::memcmp(got.data(), expected.data(), count) != 0)
            return false;
        offset += count;
    }
    return offset == size;
}

struct Timing {
    double seconds = 0;
    bool good = false;
};

// The task as the program fills it for every download, with the number of connections asked for.
Timing Download(platform::Download* download, const std::string& url, const std::filesystem::path& path,
                int connections) {
    platform::TaskParam task;
    task.Options = 4096;
    task.Url = url;
    task.LocalPath = platform::PathText(path);
    task.Connections = connections;
    task.ConnectTimeout = 5000;
    task.SendTimeout = 5000;
    task.ReceiveTimeout = 10000;
    task.StopWait = 1000;
    task.ReceiveSize = 10240;
    task.EventRoutine = OnEvent;
    {
        std::lock_guard lock(g_finish.mutex);
        g_finish.finished = false;
    }
    std::filesystem::remove(path);
    const Clock::time_point start = Clock::now();
    if (!platform::DownloadAddTask(download, task))
        return {};
    Timing timing;
    {
        std::unique_lock lock(g_finish.mutex);
        g_finish.done.wait(lock, [] { return g_finish.finished; });
        timing = {SecondsSince(start), g_finish.complete == 1};
    }
    while (platform::DownloadIsBusy(download))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return timing;
}

// The curl program fetching `url` into `path`; none when it cannot be run. `sync`: the file is then
// flushed to disk as well.
std::optional<Timing> Curl(const std::string& url, const std::filesystem::path& path, bool sync) {
    std::filesystem::remove(path);
    std::string output = path.string();
    std::vector<char*> arguments = {const_cast<char*>("curl"),      const_cast<char*>("--silent"),
                                    const_cast<char*>("--output"),  output.data(),
                                    const_cast<char*>(url.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "curl", nullptr, nullptr, arguments.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return std::nullopt;
    bool good = WEXITSTATUS(status) == 0;
    if (sync) {
        int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        good = good && file >= 0 && fdatasync(file) == 0;
        if (file >= 0)
            close(file);
    }
    return Timing{SecondsSince(start), good};
}

// The median time of `rounds` runs of `run`; good only when every run was.
template <typename Run> std::optional<Timing> Median(int rounds, Run run) {
    std::vector<double> seconds;
    bool good = true;
    for (int i = 0; i < rounds; ++i) {
        std::optional<Timing> timing = run();
        if (!timing)
            return std::nullopt;
        seconds.push_back(timing->seconds);
        good = good && timing->good;
    }
    std::sort(seconds.begin(), seconds.end());
    return Timing{seconds[seconds.size() / 2], good};
}

struct Options {
    std::size_t loopbackMiB = 256;
    std::size_t cappedMiB = 64;
    int rounds = 3;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench-download-" + std::to_string(getpid()));
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--size")
            options.loopbackMiB = std::stoul(argv[i + 1]);
        else if (name == "--capped-size")
            options.cappedMiB = std::stoul(argv[i + 1]);
        else if (name == "--rounds")
            options.rounds = std::max(1, std::stoi(argv[i + 1]));
        else if (name == "--folder")
            options.folder =
                std::filesystem::path(argv[i + 1]) / ("bench-download-" + std::to_string(getpid()));
    }
    return options;
}

test::CappedServer::Content Generated() {
    return [](std::size_t offset, char* out, std::size_t count) { g_pattern.Fill(offset, out, count); };
}

int RunLoopback(platform::Download* download, const Options& options) {
    const std::size_t size = options.loopbackMiB << 20;
    const std::filesystem::path path = options.folder / "loopback.bin";
    test::CappedServer server(size, Generated(), std::vector<double>(5, 0.0));
    std::printf("loopback, no cap, %zu MiB, median of %d:\n", options.loopbackMiB, options.rounds);

    auto curl = Median(options.rounds, [&] { return Curl(server.Url(), path, false); });
    auto curlSynced = Median(options.rounds, [&] { return Curl(server.Url(), path, true); });
    bool curlGood = curl && curl->good && Verify(path, size);
    if (curl)
        std::printf("  curl                     %6.2f s %7.1f MiB/s %s\n", curl->seconds,
                    static_cast<double>(options.loopbackMiB) / curl->seconds,
                    curlGood ? "every byte right" : "FAILED");
    if (curlSynced)
        std::printf("  curl, then fdatasync     %6.2f s\n", curlSynced->seconds);
    if (!curl)
        std::printf("  (curl is not installed: no comparison)\n");

    int failures = 0;
    for (int connections : {1, 5}) {
        auto ours = Median(options.rounds, [&] {
            return std::optional(Download(download, server.Url(), path, connections));
        });
        bool good = ours->good && Verify(path, size);
        failures += good ? 0 : 1;
        std::printf("  %d connection%s            %6.2f s %7.1f MiB/s %s, peak memory %.1f MiB", connections,
                    connections == 1 ? " " : "s", ours->seconds,
                    static_cast<double>(options.loopbackMiB) / ours->seconds,
                    good ? "every byte right" : "FAILED", PeakMiB());
        if (curl && curlSynced)
            std::printf(", %.2fx curl, %.2fx curl+fdatasync", ours->seconds / curl->seconds,
                        ours->seconds / curlSynced->seconds);
        std::printf("\n");
    }
    std::filesystem::remove(path);
    return failures;
}

int RunCapped(platform::Download* download, const Options& options) {
    struct Case {
        const char* name;
        std::vector<double> mibPerSecond;
    };
    const std::vector<Case> cases = {
        {"5 connections at 2 MiB/s", {2, 2, 2, 2, 2}},
        {"connection k at k + 1 MiB/s", {1, 2, 3, 4, 5}},
        {"four at 2 MiB/s, one at 0.2", {2, 2, 2, 2, 0.2}},
    };
    const std::size_t size = options.cappedMiB << 20;
    const std::filesystem::path path = options.folder / "capped.bin";
    std::printf(
        "capped connections, %zu MiB over 5 connections, median of %d; limit: size / sum of the caps\n",
        options.cappedMiB, options.rounds);
    int failures = 0;
    for (const Case& c : cases) {
        std::vector<double> rates;
        double sum = 0;
        for (double rate : c.mibPerSecond) {
            rates.push_back(rate * MiB);
            sum += rate;
        }
        test::CappedServer server(size, Generated(), rates);
        auto ours =
            Median(options.rounds, [&] { return std::optional(Download(download, server.Url(), path, 5)); });
        const double limit = static_cast<double>(options.cappedMiB) / sum;
        bool good = ours->good && Verify(path, size);
        failures += good ? 0 : 1;
        std::printf("  %-30s %6.2f s, limit %6.2f s: %.3fx the limit, %s, peak memory %.1f MiB\n", c.name,
                    ours->seconds, limit, ours->seconds / limit, good ? "every byte right" : "FAILED",
                    PeakMiB());
    }
    std::filesystem::remove(path);
    return failures;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    std::filesystem::create_directories(options.folder);
    platform::Download* download = platform::DownloadCreate();
    int failures = RunLoopback(download, options);
    failures += RunCapped(download, options);
    platform::DownloadDestroy(download);
    std::filesystem::remove_all(options.folder);
    return failures == 0 ? 0 : 1;
}
