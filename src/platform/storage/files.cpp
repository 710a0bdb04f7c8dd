#include "platform/storage/files.h"

#include "platform/text/charset.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <ftw.h>
#include <iterator>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::filesystem::path DrivesFolder() {
    const std::filesystem::path prefix = WinePrefixFolder();
    return prefix.empty() ? prefix : prefix / "dosdevices";
}

// "C:" and the like: the drive folders of the Wine prefix, when there is one.
std::filesystem::path DriveFolder(char letter) {
    const std::filesystem::path drives = DrivesFolder();
    if (drives.empty())
        return {};
    auto drive = drives / std::string{static_cast<char>(std::tolower(letter)), ':'};
    std::error_code error;
    return std::filesystem::exists(drive, error) ? drive : std::filesystem::path();
}

bool IsDriveName(const std::string& name) {
    return name.size() == 2 && std::islower(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

// Whether `inner` is `outer` or lies below it, both canonical.
bool Holds(const std::filesystem::path& outer, const std::filesystem::path& inner) {
    return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

// Appends what `file` holds from here to its end; false on a read error or when that is more than
// `limit` bytes.
bool ReadAll(int file, std::size_t limit, Bytes& bytes) {
    char buffer[64 * 1024];
    for (;;) {
        // A byte asked for beyond the limit tells a longer file from one of exactly the limit.
        const std::size_t room = limit - bytes.size();
        const ssize_t got = read(file, buffer, room < sizeof buffer ? room + 1 : sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (static_cast<std::size_t>(got) > room)
            return false;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// A path may name a folder, a device that never ends or a pipe that no one writes: only a regular
// file is read, and opening does not wait for a pipe's writer.
Bytes ReadRegularFile(const Text& path, std::size_t limit) {
    const int file = open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return Bytes();
    struct stat status {};
    Bytes bytes;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || !ReadAll(file, limit, bytes))
        bytes.clear();
    close(file);
    return bytes;
}

bool WriteAll(int file, const Bytes& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(file, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The root user may write any file: a file without write permission for anyone counts as read-only
// for that user too.
bool IsReadOnly(const std::filesystem::path& target, const struct stat& status) {
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0;
}

// A new file beside `target`, "<target>.XXXXXX.writing", open for writing; -1 when none can be made.
// It is created under a name that nothing has, never through a link planted there, and with the
// permissions of any file newly made (0666 under the umask).
int CreateBeside(const std::filesystem::path& target, std::string& name) {
    static constexpr char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target.string() + ".";
        for (int i = 0; i < 6; ++i)
            name += Letters[arc4random_uniform(sizeof Letters - 1)];
        name += ".writing";
        const int file = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

} // namespace

std::filesystem::path WinePrefixFolder() {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix)
        return prefix;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".wine";
    return {};
}

std::vector<std::filesystem::path> WineDrives() {
    std::vector<std::filesystem::path> drives;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(DrivesFolder(), error))
        if (IsDriveName(entry.path().filename().string()) && entry.is_directory(error))
            drives.push_back(entry.path());
    std::sort(drives.begin(), drives.end());
    return drives;
}

Text WindowsPathText(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return PathText(folder);
    std::filesystem::path bestDrive;
    std::filesystem::path bestRoot;
    for (const std::filesystem::path& drive : WineDrives()) {
        const std::filesystem::path root = std::filesystem::canonical(drive, error);
        if (!error && Holds(root, target) &&
            std::distance(root.begin(), root.end()) > std::distance(bestRoot.begin(), bestRoot.end())) {
            bestDrive = drive;
            bestRoot = root;
        }
    }
    if (bestDrive.empty())
        return PathText(folder);
    const std::filesystem::path rest = target.lexically_relative(bestRoot);
    const char letter =
        static_cast<char>(std::toupper(static_cast<unsigned char>(bestDrive.filename().string()[0])));
    const std::string inside = rest == "." ? std::string() : rest.string();
    return ReplaceText(Utf8ToGbkText(std::string{letter, ':', '\\'} + inside), "/", "\\");
}

std::filesystem::path NativePath(const Text& path) {
    // Converted first: a GBK trail byte may equal the backslash, a UTF-8 byte never does.
    std::string utf8 = GbkToUtf8(path);
    std::string native;
    for (char c : utf8) {
        char separator = c == '\\' ? '/' : c;
        if (separator == '/' && !native.empty() && native.back() == '/')
            continue; // "dir\" + "\name" is one separator, as on Windows
        native += separator;
    }
    if (native.size() >= 2 && std::isalpha(static_cast<unsigned char>(native[0])) && native[1] == ':') {
        auto drive = DriveFolder(native[0]);
        if (!drive.empty())
            return drive / native.substr(native.size() > 2 && native[2] == '/' ? 3 : 2);
    }
    return std::filesystem::path(native);
}

Text PathText(const std::filesystem::path& path) {
    return Utf8ToGbkText(path.string());
}

bool FileExists(const Text& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(NativePath(path), error);
}

bool RemoveFile(const Text& path) {
    std::error_code error;
    return std::filesystem::remove(NativePath(path), error) && !error;
}

Bytes ReadWholeFile(const Text& path) {
    return ReadRegularFile(path, std::numeric_limits<std::size_t>::max());
}

Bytes ReadPictureFile(const Text& path) {
    return ReadRegularFile(path, MaxPictureFile);
}

bool WriteWholeFile(const Text& path, const Bytes& bytes) {
    const std::filesystem::path target = NativePath(path);
    struct stat old {};
    const bool replacing = lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && IsReadOnly(target, old))
        return false;
    // Written beside the target and renamed over it, so a reader never sees half a file.
    std::string temporary;
    const int file = CreateBeside(target, temporary);
    if (file < 0)
        return false;
    // A replaced file keeps its permissions.
    bool written = WriteAll(file, bytes) &&
                   (!replacing || fchmod(file, old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO)) == 0);
    written = close(file) == 0 && written;
    if (written && rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

// nftw keeps a bounded number of folders open, where walking with one open folder per level (as
// std::filesystem::remove_all does) runs out of file descriptors on a deep tree.
void RemoveTree(const std::filesystem::path& root) {
    nftw(
        root.c_str(),
        [](const char* path, const struct stat*, int kind, FTW*) {
            (kind == FTW_DP ? rmdir(path) : unlink(path));
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

} // namespace platform
