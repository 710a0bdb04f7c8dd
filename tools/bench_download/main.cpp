// bench_download [--size MIB]
//
// Serves a generated file of MIB mebibytes (256 by default) from 127.0.0.1 with byte ranges, fetches
// it with the downloader over 1 and then 5 connections, checks every byte and prints the throughput
// and the process's peak resident memory. The file is generated as it is sent and written to disk as
// it arrives, so the peak should stay far below the file's size.

#include "platform/net/downloader.h"
#include "platform/storage/files.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

// The byte at every offset, computable anywhere in the file without the rest of it.
void Generate(std::size_t offset, char* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t x = (offset + i) * 0x9E3779B97F4A7C15ull;
        out[i] = static_cast<char>(x >> 56);
    }
}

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

bool Verify(const std::filesystem::path& path, std::size_t size) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> got(1 << 20), expected(1 << 20);
    std::size_t offset = 0;
    while (file.read(got.data(), static_cast<std::streamsize>(got.size())) || file.gcount() > 0) {
        auto count = static_cast<std::size_t>(file.gcount());
        Generate(offset, expected.data(), count);
        if (std::memcmp(got.data(), expected.data(), count) != 0)
            return false;
        offset += count;
    }
    return offset == size;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t mib = 256;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--size")
            mib = std::stoul(argv[i + 1]);
    const std::size_t size = mib << 20;

    httplib::Server server;
    server.Get("/big", [size](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(size, "application/octet-stream",
                                      [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          std::vector<char> piece(std::min<std::size_t>(length, 256 * 1024));
                                          Generate(offset, piece.data(), piece.size());
                                          return sink.write(piece.data(), piece.size());
                                      });
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto folder = std::filesystem::temp_directory_path() / ("bench-download-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("file: %zu MiB from 127.0.0.1:%d\n", mib, port);

    int failures = 0;
    platform::Download* download = platform::DownloadCreate();
    for (int connections : {1, 5}) {
        platform::TaskParam task;
        task.Options = 4096;
        task.Url = "http://127.0.0.1:" + std::to_string(port) + "/big";
        task.LocalPath = platform::PathText(folder / "big.bin");
        task.Connections = connections;
        task.ConnectTimeout = 5000;
        task.ReceiveTimeout = 10000;
        task.StopWait = 1000;
        task.ReceiveSize = 10240;
        task.EventRoutine = OnEvent;
        {
            std::lock_guard lock(g_finish.mutex);
            g_finish.finished = false;
        }
        auto start = std::chrono::steady_clock::now();
        if (!platform::DownloadAddTask(download, task)) {
            std::printf("connections %d: task refused\n", connections);
            ++failures;
            continue;
        }
        std::unique_lock lock(g_finish.mutex);
        g_finish.done.wait(lock, [] { return g_finish.finished; });
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bool good = g_finish.complete == 1 && Verify(folder / "big.bin", size);
        failures += good ? 0 : 1;
        std::printf("connections %d: %.2f s, %.1f MiB/s, %s, peak memory %.1f MiB\n", connections, seconds,
                    static_cast<double>(mib) / seconds, good ? "every byte right" : "FAILED", PeakMiB());
        lock.unlock();
        while (platform::DownloadIsBusy(download))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    platform::DownloadDestroy(download);
    server.stop();
    listener.join();
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}
