#include "platform/ui/desktop.h"

#include "platform/storage/files.h"
#include "platform/storage/program_directory.h"
#include "platform/ui/kit_look.h"
#include "platform/ui/threads.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <atomic>

namespace platform {
namespace {

std::atomic<bool (*)(const Text&)> g_opener{nullptr};

bool IsWebAddress(const Text& url) {
    Text lower = ToLower(url);
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

bool IsWindowsProgram(const Text& path) {
    return ToLower(RightText(path, 4)) == ".exe";
}

} // namespace

bool OpenUrl(const Text& url) {
    // Only web pages: any other scheme would hand the address to whatever program claims it.
    if (!IsWebAddress(url))
        return false;
    if (auto opener = g_opener.load())
        return opener(url);
    bool opened = false;
    RunOnUiThread([&] { opened = QDesktopServices::openUrl(QUrl(kit::ToQt(url), QUrl::TolerantMode)); });
    return opened;
}

bool RunProgram(const Text& path, int) {
    // The path is one argument, never a command line: no shell, no splitting at spaces, so a
    // directory with spaces cannot make another program run. startDetached returns once the program
    // has been started or has failed, so there is nothing further to wait for.
    QString program = QString::fromStdString(NativePath(path).string());
    QStringList arguments;
    if (IsWindowsProgram(path)) {
        QString wine = QStandardPaths::findExecutable("wine");
        if (!wine.isEmpty()) {
            arguments << program;
            program = wine;
        }
    }
    QString directory = QString::fromStdString(ProgramDirectoryPath().string());
    return QProcess::startDetached(program, arguments, directory);
}

void SetUrlOpener(bool (*opener)(const Text& url)) {
    g_opener = opener;
}

} // namespace platform
