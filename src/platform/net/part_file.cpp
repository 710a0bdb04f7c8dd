#include "platform/net/part_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform::download {
namespace {

constexpr char Suffix[] = ".part";
constexpr std::size_t RandomLength = 6; // mkstemps's XXXXXX
// Every few MiB the disk is asked to start writing what has arrived.
constexpr std::size_t WriteBackStep = 8 << 20;

bool IsRandomCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// "<name>.XXXXXX.part" with a name of at least one character.
bool IsPartFileName(const std::string& name) {
    constexpr std::size_t suffixLength = sizeof Suffix - 1;
    constexpr std::size_t tailLength = 1 + RandomLength + suffixLength;
    if (name.size() <= tailLength || name.compare(name.size() - suffixLength, suffixLength, Suffix) != 0)
        return false;
    const std::size_t dot = name.size() - tailLength;
    if (name[dot] != '.')
        return false;
    for (std::size_t i = dot + 1; i < dot + 1 + RandomLength; ++i)
        if (!IsRandomCharacter(name[i]))
            return false;
    return true;
}

// A regular file that no download holds locked.
bool IsAbandoned(int file) {
    struct stat status {};
    return fstat(file, &status) == 0 && S_ISREG(status.st_mode) && flock(file, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

PartFile::PartFile(const std::filesystem::path& target) : m_target(target) {
    std::string pattern = target.string() + ".XXXXXX" + Suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_file = mkostemps(name.data(), sizeof Suffix - 1, O_CLOEXEC);
    if (m_file < 0)
        return;
    m_path = name.data();
    // Held until the file is closed, by this process or by its end, however it ends.
    if (flock(m_file, LOCK_EX) != 0)
        Discard();
}

PartFile::~PartFile() {
    Discard();
}

bool PartFile::WriteAt(long long offset, const char* data, std::size_t size) {
    for (std::size_t left = size; left > 0;) {
        ssize_t written = pwrite(m_file, data, left, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
        offset += written;
    }
    m_unflushed += size;
    if (m_unflushed >= WriteBackStep) {
        m_unflushed = 0;
        // Starts the writing and returns; the whole file, since the ranges are written side by side.
        sync_file_range(m_file, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    return true;
}

long long PartFile::Size() const {
    struct stat status {};
    return fstat(m_file, &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

long long PartFile::FreeSpace() const {
    struct statvfs status {};
    // A file system that tells no size (some user-space ones) tells nothing of its free space either.
    if (fstatvfs(m_file, &status) != 0 || status.f_blocks == 0)
        return -1;
    const unsigned long long free = static_cast<unsigned long long>(status.f_bavail) * status.f_frsize;
    return free > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(free);
}

bool PartFile::MoveIntoPlace() {
    if (!IsOpen())
        return false;
    if (fchmod(m_file, 0644) != 0 || fdatasync(m_file) != 0 || rename(m_path.c_str(), m_target.c_str()) != 0)
        return false;
    // The file is the target now, its bytes on disk: what is left is to let go of it.
    m_path.clear();
    close(m_file);
    m_file = -1;
    return true;
}

void PartFile::Discard() {
    if (m_file >= 0)
        close(m_file);
    m_file = -1;
    if (!m_path.empty())
        unlink(m_path.c_str());
    m_path.clear();
}

void RemoveAbandonedPartFiles(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::filesystem::path& path = entry.path();
        if (!IsPartFileName(path.filename().string()))
            continue;
        int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            continue;
        if (IsAbandoned(file))
            unlink(path.c_str());
        close(file);
    }
}

} // namespace platform::download
