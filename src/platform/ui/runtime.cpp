#include "platform/ui/runtime.h"

#include "platform/net/curl_common.h"
#include "platform/storage/program_directory.h"
#include "platform/text/charset.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/end_signals.h"
#include "platform/ui/kit_look.h"
#include "platform/ui/kit_template.h"
#include "platform/ui/kit_units.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/process_locale.h"
#include "platform/ui/threads.h"
#include "platform/ui/ui_thread.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace platform {
namespace {

std::atomic<void (*)()> g_exitRoutine{nullptr};
std::atomic<bool> g_exitRoutineRan{false};
// Set by whichever end comes first; a later one only waits for the process to go.
std::atomic<bool> g_terminating{false};
QEventLoop* g_messageLoop = nullptr;

[[noreturn]] void ExitProcess(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // No static destructors: workers still running must not find their state freed under them.
    std::_Exit(code);
}

[[noreturn]] void WaitForTheEnd() {
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// Qt's own dialogs (the folder chooser) speak Chinese like the rest of the program, from Qt's
// translation where the machine has it (Debian's qt6-translations-l10n), else in English; Qt's
// widgets write numbers and dates the Chinese way.
void SpeakChinese(QApplication* application) {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto* translator = new QTranslator(application);
    if (translator->load(chinese, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

// On X11 Qt's accessibility bridge connects to the session bus when the text of an edit box first
// changes, and the main window's first paint waited for that connection (about 2 ms; 3 where
// there is no bus and its start is tried in vain). It is opened here on a thread of its own, and the
// bridge finds it made.
void ConnectSessionBusAhead() {
    if (QGuiApplication::platformName() == "xcb")
        std::thread([] { QDBusConnection::sessionBus(); }).detach();
}

// On the UI thread.
[[noreturn]] void FinishProgram(int code) {
    BeginEnding();
    if (!g_exitRoutineRan.exchange(true))
        if (auto routine = g_exitRoutine.load())
            routine();
    ExitProcess(code);
}

// On the UI thread.
[[noreturn]] void ShowErrorAndExit(const Text& message) {
    Text text = "运行时出错!\n错误信息：" + message;
    std::cerr << GbkToUtf8(text) << std::endl;
    ShowMessageBox(text, 16, "错误");
    ExitProcess(-1);
}

} // namespace

void RuntimeStartUp(int& argc, char** argv, const std::filesystem::path& programDirectory) {
    // While Qt connects to the display, most of a start-up on X11, two threads do what would
    // otherwise hold up the first window on the UI thread: fontconfig reads the machine's font
    // configuration; the window templates are read and curl sets up its TLS library. Qt takes the
    // first thread that makes a QObject (a file, say) for its main thread, and the application
    // object must be made on that one: the UI thread claims it before they start. They read locale
    // data, so the locale is in place before they start too.
    QThread::currentThread();
    ApplyProcessLocale();
    std::thread fonts(kit::ReadFontConfiguration);
    std::thread templatesAndNetwork([] {
        kit::WindowTemplates();
        curl_common::EnsureGlobalInit();
    });
    // The application object lives for the whole process, which ends with _Exit.
    auto* application = new QApplication(argc, argv);
    ConnectSessionBusAhead();
    RecordUiThread();
    application->setQuitOnLastWindowClosed(false);
    application->setFont(kit::KitFont(12));
    SpeakChinese(application);
    if (!programDirectory.empty())
        SetProgramDirectory(programDirectory);
    // Programs that this one starts (the game's launcher) inherit this directory.
    std::error_code ignored;
    std::filesystem::current_path(ProgramDirectoryPath(), ignored);
    EndProgramOnSignals();
    fonts.join();
    // Qt's list of the machine's fonts needs the application object and the font configuration; it
    // is filled beside the UI thread, which waits for it at its first text only if it is not done.
    std::thread(kit::ListFonts).detach();
    templatesAndNetwork.join();
}

void SetExitRoutine(void (*routine)()) {
    g_exitRoutine = routine;
}

void LoadStartWindow(const Text& window) {
    if (!LoadWindow(window, false))
        RaiseRuntimeError("载入启动窗口失败");
}

void RunMessageLoop() {
    bool any = false;
    RunOnUiThread([&] { any = kit::AnyWindowExists(); });
    if (any) {
        QEventLoop loop;
        g_messageLoop = &loop;
        loop.exec();
        g_messageLoop = nullptr;
    }
    BeginEnding();
}

void LastWindowGone() {
    if (!g_messageLoop)
        return;
    BeginEnding();
    g_messageLoop->quit();
}

void EndProgram(int code) {
    if (!HasUiThread() || IsUiThread())
        FinishProgram(code);
    if (!g_terminating.exchange(true)) {
        // Workers waiting on the UI thread give up now, so the UI thread is free to take the exit.
        BeginEnding();
        PostToUiThread([code] { FinishProgram(code); });
    }
    WaitForTheEnd();
}

void RaiseRuntimeError(const Text& message) {
    if (!HasUiThread() || IsUiThread()) {
        g_terminating = true;
        ShowErrorAndExit(message);
    }
    if (g_terminating.exchange(true))
        WaitForTheEnd();
    if (IsEnding()) {
        // The UI thread may be waiting on this very thread: no box, only the end.
        std::cerr << GbkToUtf8("运行时出错!\n错误信息：" + message) << std::endl;
        ExitProcess(-1);
    }
    PostToUiThread([message] { ShowErrorAndExit(message); });
    WaitForTheEnd();
}

} // namespace platform
