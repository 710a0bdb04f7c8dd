#include "platform/storage/zip_extract.h"

#include "platform/storage/files.h"
#include "platform/storage/staged_folder.h"
#include "platform/text/charset.h"

#include <algorithm>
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
    zip_uint64_t size = 0; // as the archive declares it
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
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return std::nullopt;
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0))
        return std::nullopt;
    entry.size = stat.size;
    return entry;
}

// The folder for the first `levels` parts, made where missing. A level that exists as a file (an
// earlier entry of that name) or a link is refused.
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

// Reads no more than the declared size and one byte beyond it, so an entry that would inflate past
// what it declares is stopped at once instead of filling the disk.
bool CopyEntry(zip_t* archive, const Entry& entry, int target) {
    std::unique_ptr<zip_file_t, EntryFileCloser> source(zip_fopen_index(archive, entry.index, 0));
    if (!source)
        return false;
    std::vector<char> buffer(64 * 1024);
    zip_uint64_t copied = 0;
    while (copied <= entry.size) {
        zip_uint64_t wanted = std::min<zip_uint64_t>(buffer.size(), entry.size - copied + 1);
        // A CRC mismatch or a cut-off entry shows as -1 here.
        zip_int64_t got = zip_fread(source.get(), buffer.data(), wanted);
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
    return copied == entry.size;
}

// The staging folder is the program's own, so the file is written under its name directly; a later
// entry of the same name replaces it, as it would replace a file of the target.
bool ExtractFile(zip_t* archive, const Entry& entry, const std::filesystem::path& root) {
    auto folder = MakeFolders(root, entry, entry.parts.size() - 1);
    if (!folder)
        return false;
    std::filesystem::path target = *folder / entry.parts.back();
    int file = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    bool copied = CopyEntry(archive, entry, file);
    return close(file) == 0 && copied;
}

// The room on the file system that holds `folder`, or the nearest of its parents that exists.
std::uintmax_t FreeSpace(std::filesystem::path folder) {
    std::error_code error;
    while (!std::filesystem::exists(folder, error) && folder.has_parent_path() &&
           folder != folder.parent_path())
        folder = folder.parent_path();
    std::filesystem::space_info space = std::filesystem::space(folder, error);
    return error ? 0 : space.available;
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

    // Every entry is judged before anything is written: one bad name, or more to unpack than the limit
    // or the free space allows, fails the archive untouched.
    std::vector<Entry> entries;
    zip_uint64_t unpackedSize = 0;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        auto entry = PlanEntry(archive.get(), static_cast<zip_uint64_t>(index));
        if (!entry || entry->size > MaxUnpackedSize - unpackedSize)
            return 0;
        unpackedSize += entry->size;
        entries.push_back(std::move(*entry));
    }
    auto root = NativePath(folder);
    if (unpackedSize > FreeSpace(root))
        return 0;

    // Unpacked beside the target's files and moved into place only once every entry is whole.
    StagedFolder staged(root);
    if (!staged.IsReady())
        return 0;
    for (const Entry& entry : entries) {
        bool done = entry.directory ? MakeFolders(staged.Staging(), entry, entry.parts.size()).has_value()
                                    : ExtractFile(archive.get(), entry, staged.Staging());
        if (!done)
            return 0;
    }
    return staged.Commit() ? 1 : 0;
}

} // namespace platform
