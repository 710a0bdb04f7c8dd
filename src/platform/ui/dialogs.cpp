#include "platform/ui/dialogs.h"

#include "platform/storage/files.h"
#include "platform/ui/kit_look.h"
#include "platform/ui/threads.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
MessageBoxAnswerer g_answerer;
std::function<Text(const Text&)> g_chooser;

constexpr int MessageBoxOk = 1;
constexpr int MessageBoxNo = 7;
constexpr int ButtonsMask = 0x0F;
constexpr int YesNoButtons = 4;
constexpr int IconMask = 0xF0;

QMessageBox::Icon IconOf(int style) {
    switch (style & IconMask) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int ShowRealMessageBox(const Text& text, int style, const Text& title) {
    QMessageBox box(IconOf(style), kit::ToQt(title), kit::ToQt(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    if ((style & ButtonsMask) == YesNoButtons) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QString::fromUtf16(u"是"));
        box.button(QMessageBox::No)->setText(QString::fromUtf16(u"否"));
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QString::fromUtf16(u"确定"));
    }
    box.exec();
    // A box closed without a button (Escape, the window's close) gives its escape answer.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return MessageBoxYes;
    case QMessageBox::No:
        return MessageBoxNo;
    case QMessageBox::Ok:
        return MessageBoxOk;
    default:
        return (style & ButtonsMask) == YesNoButtons ? MessageBoxNo : MessageBoxOk;
    }
}

QString QtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The game, like every Windows program here, lives on a drive of the Wine prefix: the chooser opens
// on the prefix's list of drives and keeps each drive at hand in its side bar. Qt's own dialog, so
// that it speaks the program's language whatever the desktop.
Text ChooseRealFolder(const Text& title) {
    QFileDialog dialog(QApplication::activeWindow(), kit::ToQt(title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    const std::vector<std::filesystem::path> drives = WineDrives();
    if (!drives.empty()) {
        dialog.setDirectory(QtPath(drives.front().parent_path()));
        QList<QUrl> places;
        for (const std::filesystem::path& drive : drives)
            places << QUrl::fromLocalFile(QtPath(drive));
        places << QUrl::fromLocalFile(QDir::homePath());
        dialog.setSidebarUrls(places);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return WindowsPathText(std::filesystem::path(dialog.selectedFiles().front().toStdString()));
}

} // namespace

int ShowMessageBox(const Text& text, int style, const Text& title) {
    // A box that cannot be shown because the program is ending answers 0, which is no button.
    int answer = 0;
    RunOnUiThread([&] {
        MessageBoxAnswerer answerer;
        {
            std::lock_guard lock(g_mutex);
            answerer = g_answerer;
        }
        answer = answerer ? answerer(text, style, title) : ShowRealMessageBox(text, style, title);
    });
    return answer;
}

Text BrowseForFolder(const Text& title) {
    Text folder;
    RunOnUiThread([&] {
        std::function<Text(const Text&)> chooser;
        {
            std::lock_guard lock(g_mutex);
            chooser = g_chooser;
        }
        folder = chooser ? chooser(title) : ChooseRealFolder(title);
    });
    return folder;
}

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
    std::lock_guard lock(g_mutex);
    g_answerer = std::move(answerer);
}

void SetFolderChooserAnswerer(std::function<Text(const Text& title)> chooser) {
    std::lock_guard lock(g_mutex);
    g_chooser = std::move(chooser);
}

} // namespace platform
