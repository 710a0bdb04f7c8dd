#include "platform/storage/staged_folder.h"
#include "support/temporary_program_directory.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <map>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Every file below `folder` with its content, and every folder as "(folder)".
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        found[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "(folder)" : ReadFile(entry.path());
    return found;
}

// Gives up the capabilities that let root write where the permissions say no, so that a root
// process meets a folder's permissions as its owner would. Root stays root: the temporary folder
// above the test's own, however private, stays reachable.
bool DropPermissionOverrides() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        data[CAP_TO_INDEX(capability)].permitted &= ~CAP_TO_MASK(capability);
    }
    return syscall(SYS_capset, &header, data) == 0;
}

class StagedFolderTest : public testing::Test {
  protected:
    test::TemporaryProgramDirectory m_folder;
    fs::path m_target = m_folder.Path() / "target";
};

TEST_F(StagedFolderTest, CommitMovesEverythingIntoPlaceAndTheStagingFolderGoes) {
    WriteFile(m_target / "replaced.txt", "old");
    WriteFile(m_target / "kept" / "mine.txt", "mine");
    {
        platform::StagedFolder staged(m_target);
        ASSERT_TRUE(staged.IsReady());
        WriteFile(staged.Staging() / "replaced.txt", "new");
        WriteFile(staged.Staging() / "kept" / "added.txt", "added");
        WriteFile(staged.Staging() / "made" / "deeper" / "file.txt", "made");
        ASSERT_TRUE(staged.Commit());
    }
    const std::map<std::string, std::string> expected = {
        {"replaced.txt", "new"},          {"kept", "(folder)"}, {"kept/mine.txt", "mine"},
        {"kept/added.txt", "added"},      {"made", "(folder)"}, {"made/deeper", "(folder)"},
        {"made/deeper/file.txt", "made"},
    };
    EXPECT_EQ(Snapshot(m_target), expected);
}

TEST_F(StagedFolderTest, WithoutACommitNothingIsLeftNotEvenTheTargetItMade) {
    {
        platform::StagedFolder staged(m_target / "two" / "levels");
        ASSERT_TRUE(staged.IsReady());
        WriteFile(staged.Staging() / "file.txt", "never placed");
    }
    EXPECT_FALSE(fs::exists(m_target));
    EXPECT_TRUE(fs::is_directory(m_folder.Path()));
}

// A move that fails after others succeeded puts them back: the file it had replaced returns. The
// failure is a folder the user may not write in; as root the test gives up the capabilities that
// would let it write there.
TEST_F(StagedFolderTest, AMoveThatFailsPutsBackWhatWasMoved) {
    WriteFile(m_target / "a.txt", "old");
    fs::create_directories(m_target / "locked");
    auto commitAsAUser = [this] {
        if (geteuid() == 0 && !DropPermissionOverrides())
            std::_Exit(2);
        chmod((m_target / "locked").c_str(), 0555);
        bool committed = true;
        {
            platform::StagedFolder staged(m_target);
            WriteFile(staged.Staging() / "a.txt", "new");
            WriteFile(staged.Staging() / "locked" / "b.txt", "b");
            committed = staged.Commit();
        }
        const std::map<std::string, std::string> before = {{"a.txt", "old"}, {"locked", "(folder)"}};
        std::_Exit(!committed && Snapshot(m_target) == before ? 0 : 1);
    };
    EXPECT_EXIT(commitAsAUser(), testing::ExitedWithCode(0), "");
}

} // namespace
