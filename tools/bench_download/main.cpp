// bench_download [--size MIB] [--capped-size MIB] [--rounds N] [--folder PATH]
//
// Downloads generated files from a server on 127.0.0.1 with the program's downloader, run by
// download_once as a process of its own, and prints the median time of N rounds (3 by default) for
// each case with the peak resident memory that download_once reports. Every download is timed the
// same way, from outside, as a whole process from its spawn to its reaping, and its file is checked
// byte for byte:
//
// - loopback, no cap (MIB mebibytes, 256 by default), over 1 and over 5 connections; when the curl
//   program is installed it fetches the same file from the same server into the same path, once
//   plain and once followed by an fdatasync of its file, which is the guarantee the downloader gives
//   before it moves a file into place. The rounds alternate: curl, the downloader over 1 connection,
//   curl with fdatasync, the downloader over 5 connections, and again;
// - three servers that cap each connection (--capped-size, 64 MiB by default), downloaded over 5
//   connections: five at 2 MiB/s, connection k at k + 1 MiB/s, and four at 2 MiB/s with one at
//   0.2 MiB/s; the ratio is to the limit, the time the sum of the caps allows.
//
// Before each run the previous file is gone and the file system has written back what it held, so
// no run pays for the writing of another. The files are generated as they are sent and written to
// disk as they arrive, so the downloader's peak memory should stay far below their size.

#include "support/capped_server.h"
#include "timed_process.h"
#include "timing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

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

// Removes the previous file and has the file system write back what it holds, so that the run about
// to be timed starts from the state every other run started from.
void Settle(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    const int folder = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        syncfs(folder);
        close(folder);
    }
}

struct Timing {
    bool started = false;
    double seconds = 0;
    double peakMiB = 0; // as download_once reports it; curl does not
    bool good = false;
};

// The downloader fetching `url` into `path` in a process of its own.
Timing Downloader(const std::string& url, const std::filesystem::path& path, int connections) {
    bench::ProcessRun run = bench::RunProcess({(bench::ExecutableFolder() / "download_once").string(), url,
                                               path.string(), std::to_string(connections)});
    return {run.started, run.seconds, std::atof(run.output.c_str()), run.started && run.exitCode == 0};
}

// The curl program fetching `url` into `path`. `sync`: the file is then flushed to disk as well, and
// the time runs to the end of that.
Timing Curl(const std::string& url, const std::filesystem::path& path, bool sync) {
    bench::ProcessRun run = bench::RunProcess({"curl", "--silent", "--output", path.string(), url});
    Timing timing{run.started, run.seconds, 0, run.started && run.exitCode == 0};
    if (timing.good && sync) {
        int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        timing.good = file >= 0 && fdatasync(file) == 0;
        if (file >= 0)
            close(file);
        timing.seconds = static_cast<double>(bench::MonotonicNanoseconds() - run.startNanoseconds) / 1e9;
    }
    return timing;
}

// The rounds of one side of a comparison.
struct Side {
    std::vector<double> seconds;
    double peakMiB = 0;
    bool started = true;
    bool good = true;

    // Times `download` into `path` and checks the file; the side stops at a program that cannot start.
    void Run(const std::function<Timing()>& download, const std::filesystem::path& path, std::size_t size) {
        if (!started)
            return;
        Settle(path);
        const Timing timing = download();
        started = timing.started;
        if (!started)
            return;
        seconds.push_back(timing.seconds);
        peakMiB = std::max(peakMiB, timing.peakMiB);
        good = good && timing.good && Verify(path, size);
        std::filesystem::remove(path);
    }

    double Median() const { return bench::Median(seconds); }
    const char* Checked() const { return good ? "every byte right" : "FAILED"; }
};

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

int RunLoopback(const Options& options) {
    const std::size_t size = options.loopbackMiB << 20;
    const std::filesystem::path path = options.folder / "loopback.bin";
    test::CappedServer server(size, Generated(), std::vector<double>(5, 0.0));
    Side curl, curlSynced, one, five;
    for (int round = 0; round < options.rounds; ++round) {
        curl.Run([&] { return Curl(server.Url(), path, false); }, path, size);
        one.Run([&] { return Downloader(server.Url(), path, 1); }, path, size);
        curlSynced.Run([&] { return Curl(server.Url(), path, true); }, path, size);
        five.Run([&] { return Downloader(server.Url(), path, 5); }, path, size);
    }

    std::printf("loopback, no cap, %zu MiB, whole processes, rounds alternating, median of %d:\n",
                options.loopbackMiB, options.rounds);
    const auto mibPerSecond = [&](const Side& side) {
        return static_cast<double>(options.loopbackMiB) / side.Median();
    };
    const bool compared = curl.started && curlSynced.started;
    if (compared) {
        std::printf("  %-27s %6.2f s %7.1f MiB/s %s\n", "curl", curl.Median(), mibPerSecond(curl),
                    curl.Checked());
        std::printf("  %-27s %6.2f s %7.1f MiB/s %s\n", "curl, then fdatasync", curlSynced.Median(),
                    mibPerSecond(curlSynced), curlSynced.Checked());
    } else {
        std::printf("  (the curl program is not installed: no comparison)\n");
    }
    int failures = 0;
    for (const auto& [connections, side] : {std::pair{1, &one}, std::pair{5, &five}}) {
        if (!side->started) {
            std::printf("  download_once cannot be started\n");
            return 1;
        }
        failures += side->good ? 0 : 1;
        const std::string name = "downloader, " + std::to_string(connections) +
                                 (connections == 1 ? " connection" : " connections");
        std::printf("  %-27s %6.2f s %7.1f MiB/s %s, peak memory %.1f MiB", name.c_str(), side->Median(),
                    mibPerSecond(*side), side->Checked(), side->peakMiB);
        if (compared)
            std::printf(": %.2fx curl, %.2fx curl + fdatasync", side->Median() / curl.Median(),
                        side->Median() / curlSynced.Median());
        std::printf("\n");
    }
    return failures;
}

int RunCapped(const Options& options) {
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
    std::printf("capped connections, %zu MiB over 5 connections, whole processes, median of %d; "
                "limit: size / sum of the caps\n",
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
        Side side;
        for (int round = 0; round < options.rounds; ++round)
            side.Run([&] { return Downloader(server.Url(), path, 5); }, path, size);
        if (!side.started) {
            std::printf("  download_once cannot be started\n");
            return 1;
        }
        const double limit = static_cast<double>(options.cappedMiB) / sum;
        failures += side.good ? 0 : 1;
        std::printf("  %-30s %6.2f s, limit %6.2f s: %.3fx the limit, %s, peak memory %.1f MiB\n", c.name,
                    side.Median(), limit, side.Median() / limit, side.Checked(), side.peakMiB);
    }
    return failures;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    std::filesystem::create_directories(options.folder);
    int failures = RunLoopback(options);
    failures += RunCapped(options);
    std::filesystem::remove_all(options.folder);
    return failures == 0 ? 0 : 1;
}
