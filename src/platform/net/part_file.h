#pragma once

// The file a download writes under a unique temporary name beside its target,
// `<name>.XXXXXX.part`, so that the target is only ever replaced whole. Data is handed to the disk as
// it arrives, so the flush before the rename finds little left. While a download holds its part file
// the file is locked; a part file that nobody locks was left by a download that was killed.

#include <cstddef>
#include <filesystem>

namespace platform::download {

class PartFile {
  public:
    // Creates the part file beside `target`; IsOpen() tells whether that worked.
    explicit PartFile(const std::filesystem::path& target);
    // Removes the part file unless it was moved into place.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool IsOpen() const { return m_file >= 0; }
    bool WriteAt(long long offset, const char* data, std::size_t size);
    // The file's size in bytes; -1 when it cannot be told.
    long long Size() const;
    // Bytes its file system has free for it; -1 when that cannot be told.
    long long FreeSpace() const;
    // Every byte on disk, then the file under the target's name, replacing what was there.
    bool MoveIntoPlace();

  private:
    void Discard();

    std::filesystem::path m_target;
    std::filesystem::path m_path;
    int m_file = -1;
    std::size_t m_unflushed = 0; // bytes written since the disk was last asked to take them
};

// Removes the part files in `folder` that no running download holds: what a killed download left.
void RemoveAbandonedPartFiles(const std::filesystem::path& folder);

} // namespace platform::download
