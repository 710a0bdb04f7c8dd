#include "platform/storage/zip_extract.h"

#include "platform/storage/files.h"
#include "platform/text/charset.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace platform {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// One entry as it will be written: its path below the folder, one name per level.
struct Entry {
    zip_uint64_t index = 0;
    std::vector<std::string> parts;
    bool directory = false;
};

// The entry's name in UTF-8. libzip's strict reading converts an unmarked name from code page 437,
// which changes every byte above 0x7F; a name it leaves untouched is marked UTF-8.
std::optional<std::string> EntryName(zip_t* archive, zip_uint64_t index) {
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    const char* strict = raw ? zip_get_name(archive, index, ZIP_FL_ENC_STRICT) : nullptr;
    if (!strict)
        return std::nullopt;
    std::string name(raw);
    bool markedUtf8 = name == strict;
    return markedUtf8 ? name : GbkToUtf8(name);
}

// Splits the name into the levels below the folder; nullopt for a name that would leave it: absolute,
// "..", a drive or stream (":"). Backslashes separate like slashes (the packs are made on Windows).
std::optional<Entry> PlanEntry(zip_t* archive, zip_uint64_t index) {
    auto name = EntryName(archive, index);
    if (!name || name->empty())
        return std::nullopt;
    for (char& c : *name)
        if (c == '\\')
            c = '/';
    if (name->front() == '/')
        return std::nullopt;

    Entry entry;
    entry.index = index;
    entry.directory = name->back() == '/';
    std::size_t begin = 0;
    while (begin <= name->size()) {
        std::size_t end = name->find('/', begin);
        if (end == std::string::npos)
            end = name->size();
        std::string part = name->substr(begin, end - begin);
        if (part == ".." || part.find(':') != std::string::npos)
            return std::nullopt;
        if (!part.empty() && part != ".")
            entry.parts.push_back(part);
        begin = end + 1;
    }
    if (entry.parts.empty() && !entry.directory)
        return std::nullopt;

    // Links are neither followed nor made: an entry that is one fails the archive.
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return std::nullopt;
    if (system == ZIP_OPSYS_UNIX && S_ISLNK(static_cast<mode_t>(attributes >> 16)))
        return std::nullopt;

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0)
        return std::nullopt;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return std::nullopt;
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0))
        return std::nullopt;
    return entry;
}

// The folder for the first `levels` parts, made where missing. A level that exists as a link or a
// file is refused, so nothing is ever written through a link that stands in the folder.
std::optional<std::filesystem::path> MakeFolders(const std::filesystem::path& root, const Entry& entry,
                                                 std::size_t levels) {
    std::filesystem::path path = root;
    for (std::size_t level = 0; level < levels; ++level) {
        path /= entry.parts[level];
        struct stat status {};
        if (lstat(path.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode))
                return std::nullopt;
        } else if (errno != ENOENT || (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)) {
            return std::nullopt;
        }
    }
    return path;
}

bool CopyEntry(zip_t* archive, const Entry& entry, int target) {
    std::unique_ptr<zip_file_t, EntryFileCloser> source(zip_fopen_index(archive, entry.index, 0));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!source || zip_stat_index(archive, entry.index, 0, &stat) != 0)
        return false;
    std::vector<char> buffer(64 * 1024);
    zip_uint64_t copied = 0;
    for (;;) {
        // A CRC mismatch or a cut-off entry shows as -1 here.
        zip_int64_t got = zip_fread(source.get(), buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        for (zip_int64_t written = 0; written < got;) {
            ssize_t step = write(target, buffer.data() + written, static_cast<std::size_t>(got - written));
            if (step < 0 && errno == EINTR)
                continue;
            if (step <= 0)
                return false;
            written += step;
        }
        copied += static_cast<zip_uint64_t>(got);
    }
    return !(stat.valid & ZIP_STAT_SIZE) || copied == stat.size;
}

// Written under a temporary name and renamed over the target, so a bad entry never leaves half a
// file under its own name, and a file already there is replaced whole.
bool ExtractFile(zip_t* archive, const Entry& entry, const std::filesystem::path& root) {
    auto folder = MakeFolders(root, entry, entry.parts.size() - 1);
    if (!folder)
        return false;
    std::filesystem::path target = *folder / entry.parts.back();
    struct stat status {};
    if (lstat(target.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return false;

    std::string pattern = (*folder / ("." + entry.parts.back() + ".XXXXXX")).string();
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    int file = mkstemp(temporary.data());
    if (file < 0)
        return false;
    bool copied = CopyEntry(archive, entry, file) && fchmod(file, 0644) == 0;
    copied = close(file) == 0 && copied;
    if (copied && rename(temporary.data(), target.c_str()) == 0)
        return true;
    unlink(temporary.data());
    return false;
}

} // namespace

int ZipExtract(const Text& archivePath, const Text& folder) {
    auto source = NativePath(archivePath);
    std::error_code error;
    if (archivePath.empty() || !std::filesystem::exists(source, error))
        return -1;

    int openError = 0;
    Archive archive(zip_open(source.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &openError));
    if (!archive)
        return 0;

    // Every name is judged before anything is written: one bad entry fails the archive untouched.
    std::vector<Entry> entries;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        auto entry = PlanEntry(archive.get(), static_cast<zip_uint64_t>(index));
        if (!entry)
            return 0;
        entries.push_back(std::move(*entry));
    }

    auto root = NativePath(folder);
    std::filesystem::create_directories(root, error);
    if (!std::filesystem::is_directory(root, error))
        return 0;
    for (const Entry& entry : entries) {
        bool done = entry.directory ? MakeFolders(root, entry, entry.parts.size()).has_value()
                                    : ExtractFile(archive.get(), entry, root);
        if (!done)
            return 0;
    }
    return 1;
}

} // namespace platform
