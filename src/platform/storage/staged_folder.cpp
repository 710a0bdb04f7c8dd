#include "platform/storage/staged_folder.h"

#include "platform/storage/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct StagedItem {
    fs::path relative;
    bool folder = false;
};

// Everything below `staging / relative` in the order of names, each folder before what it holds. A
// folder's names are read before its subfolders are, so only one folder is open at a time.
bool ListTree(const fs::path& staging, const fs::path& relative, std::vector<StagedItem>& items) {
    std::vector<std::string> names;
    DIR* folder = opendir((staging / relative).c_str());
    if (!folder)
        return false;
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        fs::path item = relative / name;
        struct stat status {};
        if (lstat((staging / item).c_str(), &status) != 0)
            return false;
        bool isFolder = S_ISDIR(status.st_mode);
        if (!isFolder && !S_ISREG(status.st_mode))
            return false;
        items.push_back({item, isFolder});
        if (isFolder && !ListTree(staging, item, items))
            return false;
    }
    return true;
}

bool Exists(const fs::path& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// Whether the item can take its place: a folder only joins a real folder, never one reached through
// a link; a file replaces anything but a folder.
bool HasRoomFor(const fs::path& target, bool folder) {
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0)
        return errno == ENOENT;
    return folder == S_ISDIR(status.st_mode);
}

// What Commit has done so far, to be undone in reverse order.
struct Step {
    enum Kind { MadeFolder, MovedAside, Placed } kind;
    fs::path target;
    fs::path aside; // where the replaced file waits (MovedAside)
};

// Moves one staged item to `target`, noting each step; a file standing there waits at `aside`.
bool Place(const fs::path& staged, const fs::path& target, bool folder, const fs::path& aside,
           std::vector<Step>& done) {
    bool exists = Exists(target);
    if (folder) {
        if (exists)
            return true;
        if (mkdir(target.c_str(), 0755) != 0)
            return false;
        done.push_back({Step::MadeFolder, target, {}});
        return true;
    }
    if (exists) {
        if (rename(target.c_str(), aside.c_str()) != 0)
            return false;
        done.push_back({Step::MovedAside, target, aside});
    }
    if (rename(staged.c_str(), target.c_str()) != 0)
        return false;
    done.push_back({Step::Placed, target, {}});
    return true;
}

void Undo(const std::vector<Step>& done) {
    for (auto step = done.rbegin(); step != done.rend(); ++step) {
        switch (step->kind) {
        case Step::MadeFolder:
            rmdir(step->target.c_str());
            break;
        case Step::MovedAside:
            rename(step->aside.c_str(), step->target.c_str());
            break;
        case Step::Placed:
            unlink(step->target.c_str());
            break;
        }
    }
}

} // namespace

StagedFolder::StagedFolder(const fs::path& target) : m_target(target) {
    std::error_code error;
    for (fs::path level = target; !level.empty() && !fs::exists(fs::symlink_status(level, error));
         level = level.parent_path()) {
        m_madeLevels.push_back(level);
        if (level == level.parent_path())
            break;
    }
    fs::create_directories(target, error);
    if (!fs::is_directory(target, error))
        return;
    std::string pattern = (target / ".unpack-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    m_root = pattern;
    if (mkdir((m_root / "files").c_str(), 0755) == 0 && mkdir((m_root / "replaced").c_str(), 0700) == 0)
        m_staging = m_root / "files";
}

StagedFolder::~StagedFolder() {
    if (!m_root.empty())
        RemoveTree(m_root);
    if (!m_committed)
        for (const fs::path& level : m_madeLevels)
            rmdir(level.c_str());
}

bool StagedFolder::Commit() {
    std::vector<StagedItem> items;
    if (!IsReady() || !ListTree(m_staging, {}, items))
        return false;
    for (const StagedItem& item : items)
        if (!HasRoomFor(m_target / item.relative, item.folder))
            return false;

    std::vector<Step> done;
    for (std::size_t n = 0; n < items.size(); ++n) {
        const StagedItem& item = items[n];
        if (!Place(m_staging / item.relative, m_target / item.relative, item.folder,
                   m_root / "replaced" / std::to_string(n), done)) {
            Undo(done);
            return false;
        }
    }
    m_committed = true;
    return true;
}

} // namespace platform
