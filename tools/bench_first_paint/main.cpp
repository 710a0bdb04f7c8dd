// bench_first_paint [--rounds N] [--registry-size KB]
//
// Measures how long the program takes from the start of its process to the first paint of its main
// window, with a Wine prefix whose system.reg is large (KB kilobytes, 2560 by default) and names the
// game's folder near its end, against a bare Qt window of the same size in a process of the same
// executable, and against the main window without any registry file. Each case runs N times (7 by
// default) in a fresh process, alternating; the medians are printed with the ratio to the bare
// window. The windows are shown on Qt's offscreen platform unless QT_QPA_PLATFORM names another.

#include "platform/ui/runtime.h"
#include "shell/start_routine.h"
#include "support/temporary_program_directory.h"
#include "support/wine_prefix.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// Reports the moment the first window has been painted whole, with its size, and ends the process:
// the report is posted from the window's first paint event and so runs once every widget of the
// window has painted.
class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && widget->isWindow() && !m_seen) {
            m_seen = true;
            const QSize size = widget->size();
            QTimer::singleShot(0, [size] {
                std::printf("%lld %d %d\n", MonotonicNanoseconds(), size.width(), size.height());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

  private:
    bool m_seen = false;
};

[[noreturn]] void ShowMainWindow(int argc, char** argv, const std::filesystem::path& programDirectory) {
    platform::RuntimeStartUp(argc, argv, programDirectory);
    qApp->installEventFilter(new FirstPaint);
    platform::EndProgram(shell::StartRoutine());
}

[[noreturn]] void ShowBareWindow(int argc, char** argv, int width, int height) {
    QApplication application(argc, argv);
    application.installEventFilter(new FirstPaint);
    QWidget window;
    window.resize(width, height);
    window.show();
    application.exec();
    std::_Exit(1);
}

struct Measurement {
    double milliseconds = 0;
    int width = 0, height = 0;
};

// Runs this program with `arguments` and reads the moment of its first paint.
Measurement Run(const char* self, std::vector<std::string> arguments, bool withRegistry,
                const std::filesystem::path& prefix) {
    std::vector<char*> argv = {const_cast<char*>(self)};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::setenv("WINEPREFIX", (withRegistry ? prefix : prefix / "empty").c_str(), 1);

    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    // Qt's notes about the environment would only clutter the figures.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const long long start = MonotonicNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string output;
    char buffer[256];
    for (ssize_t count; (count = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(count));
    ::close(pipe[0]);
    if (spawned != 0)
        return {};
    int status = 0;
    ::waitpid(child, &status, 0);
    long long painted = 0;
    Measurement measured;
    if (std::sscanf(output.c_str(), "%lld %d %d", &painted, &measured.width, &measured.height) != 3)
        return {};
    measured.milliseconds = static_cast<double>(painted - start) / 1e6;
    return measured;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Keys as Wine writes them, sorted, ASCII with escaped backslashes: COM classes under both views,
// the game's key among the 32-bit view's keys, and the system's keys after them.
void WriteLargeRegistry(const test::WinePrefix& prefix, std::size_t bytes) {
    auto classes = [](const std::string& root, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            char guid[64];
            std::snprintf(guid, sizeof guid, "{%08X-%04X-%04X-%04X-%012llX}", 0x1000 * i + 7, i % 65536,
                          (i * 7) % 65536, (i * 13) % 65536, 0x9E3779B9ULL * static_cast<unsigned>(i));
            const std::string key = "[" + root + "\\\\Classes\\\\CLSID\\\\" + guid;
            text += key + "] 1700000000\n#time=1d9a2b3c4d5e6f7\n@=\"Component class " + std::to_string(i) +
                    "\"\n\n";
            text += key +
                    "\\\\InprocServer32] 1700000000\n#time=1d9a2b3c4d5e6f7\n"
                    "@=\"C:\\\\windows\\\\system32\\\\component" +
                    std::to_string(i % 97) + ".dll\"\n\"ThreadingModel\"=\"Both\"\n\n";
        }
        return text;
    };
    // About 330 bytes per class and view.
    const int count = static_cast<int>(bytes / 660);
    std::string body = classes("Software", count);
    body += classes("Software\\\\Wow6432Node", count);
    body +=
        "[Software\\\\Wow6432Node\\\\Tencent\\\\LOL] 1700000000\n#time=1d9a2b3c4d5e6f7\n\"InstallPath\"=" +
        test::WinePrefix::RegistryString("C:\\腾讯游戏\\英雄联盟") + "\n\n";
    for (int i = 0; i < 200; ++i)
        body += "[System\\\\CurrentControlSet\\\\Services\\\\Service" + std::to_string(i) +
                "] 1700000000\n\"Start\"=dword:00000003\n\"Type\"=dword:00000001\n\n";
    prefix.WriteSystemRegistry(body);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--main-window")
        ShowMainWindow(argc, argv, argv[2]);
    if (argc >= 4 && std::string(argv[1]) == "--bare-window")
        ShowBareWindow(argc, argv, std::atoi(argv[2]), std::atoi(argv[3]));

    int rounds = 7;
    std::size_t registryKb = 2560;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::string(argv[i]) == "--registry-size")
            registryKb = static_cast<std::size_t>(std::atol(argv[i + 1]));
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    test::TemporaryProgramDirectory program;
    test::WinePrefix prefix;
    WriteLargeRegistry(prefix, registryKb * 1024);
    const std::string directory = program.Path().string();
    const auto registrySize = std::filesystem::file_size(prefix.Path() / "system.reg");

    const Measurement first = Run(argv[0], {"--main-window", directory}, false, prefix.Path());
    if (first.width <= 0) {
        std::fprintf(stderr, "the main window was not painted\n");
        return 1;
    }
    const std::string width = std::to_string(first.width), height = std::to_string(first.height);
    std::vector<double> bare, plain, large;
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(Run(argv[0], {"--bare-window", width, height}, false, prefix.Path()).milliseconds);
        plain.push_back(Run(argv[0], {"--main-window", directory}, false, prefix.Path()).milliseconds);
        large.push_back(Run(argv[0], {"--main-window", directory}, true, prefix.Path()).milliseconds);
    }
    const double bareMs = Median(bare);
    std::printf("first paint, process start to the whole window painted, median of %d (%sx%s):\n", rounds,
                width.c_str(), height.c_str());
    std::printf("  bare Qt window                         %7.1f ms\n", bareMs);
    std::printf("  main window, no registry               %7.1f ms  %.2fx the bare window\n", Median(plain),
                Median(plain) / bareMs);
    std::printf(
        "  main window, system.reg of %5.2f MB    %7.1f ms  %.2fx the bare window (the registry: %+.1f ms)\n",
        static_cast<double>(registrySize) / 1e6, Median(large), Median(large) / bareMs,
        Median(large) - Median(plain));
    return 0;
}
