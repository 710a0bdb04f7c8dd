#pragma once

// Files put into a folder all at once. They are first written into a staging folder inside the
// target, laid out as they are to stand in it; Commit then moves them into place, each file replacing
// the one of its name, and when a move fails it puts back everything it had moved. So the target is
// either wholly updated or left as it was. The staging folder is removed whatever happens.

#include <filesystem>
#include <vector>

namespace platform {

class StagedFolder {
  public:
    // Makes the target where it is missing and an empty staging folder inside it.
    explicit StagedFolder(const std::filesystem::path& target);
    // Removes the staging folder with all it holds and, unless Commit succeeded, the levels of the
    // target that the constructor made.
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // False when the target or the staging folder could not be made.
    bool IsReady() const { return !m_staging.empty(); }
    // Where the files go before Commit.
    const std::filesystem::path& Staging() const { return m_staging; }

    // Moves what was staged into the target: a staged folder joins the target's folder of its name
    // (made where missing), a staged file replaces whatever else stands under its name. Nothing moves
    // when a name is taken by a folder where a file is staged, or by anything but a real folder (a
    // file, a link) where a folder is staged. True when everything is in place.
    bool Commit();

  private:
    std::filesystem::path m_target;
    std::filesystem::path m_root;    // holds the staging folder and the files that Commit replaces
    std::filesystem::path m_staging; // empty when the constructor failed
    std::vector<std::filesystem::path> m_madeLevels; // deepest first
    bool m_committed = false;
};

} // namespace platform
