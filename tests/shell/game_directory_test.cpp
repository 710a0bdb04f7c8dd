/*
 * Tests how the main window finds, chooses and launches the game directory. Each test opens a
 * session whose registry gives RegistryGameDirectory and starts with an empty "folders" directory
 * under the program's path. The tests drive state::GameDirectory and the 编辑框EX1 box through
 * shell::ReadGameDirectory and the 按钮EX2 and 启动游戏按钮 events. The folder chooser is answered by a
 * stub, and TearDown clears that stub.
 */
#include "platform/storage/files.h"
#include "platform/storage/program_directory.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "shell/game_directory.h"
#include "state/program_state.h"
#include "support/main_window_session.h"
#include "support/ui_session.h"
#include "support/wine_prefix.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using platform::Text;
namespace fs = std::filesystem;

const Text DirectoryBox = "编辑框EX1";
const Text RegistryGameDirectory = "D:\\网络 游戏\\英雄联盟";

Text BoxText() {
    return platform::ReadPropertyText(state::MainWindow, DirectoryBox, platform::PropValue);
}

// Creates any missing parent directories and writes the text in binary mode, so line ends are kept
// as given.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class GameDirectoryTest : public testing::Test {
  protected:
    void SetUp() override {
        m_session = &test::MainWindowSession::Open(RegistryGameDirectory);
        m_root = m_session->Program().Path() / "folders";
        fs::remove_all(m_root);
    }
    void TearDown() override { platform::SetFolderChooserAnswerer({}); }

    test::MainWindowSession* m_session = nullptr;
    fs::path m_root;
};

TEST_F(GameDirectoryTest, CreationShowsTheRegistrysDirectory) {
    EXPECT_EQ(m_session->DirectoryBoxAtCreation(), RegistryGameDirectory);
}

TEST_F(GameDirectoryTest, WithoutInstallPathTheDirectoryAndBoxAreEmpty) {
    // A WinePrefix without an install path makes ReadGameDirectory clear both the earlier value
    // and the box.
    test::WinePrefix emptyPrefix;
    state::GameDirectory = "C:\\earlier";
    platform::WriteProperty(state::MainWindow, DirectoryBox, platform::PropValue, Text("C:\\earlier"));
    shell::ReadGameDirectory();
    EXPECT_EQ(state::GameDirectory.Get(), "");
    EXPECT_EQ(BoxText(), "");
}

TEST_F(GameDirectoryTest, ChooserAcceptsOnlyAFolderHoldingTheLauncher) {
    const fs::path game = m_root / u8"英雄 联盟";
    WriteFile(game / "TCLS" / "Client.exe", "launcher");
    fs::create_directories(m_root / "empty");
    WriteFile(m_root / "elsewhere" / "Client.exe", "launcher");

    struct Case {
        Text chosen;
        bool accepted;
    };
    // Only a folder holding TCLS\Client.exe is accepted. Choosing the TCLS folder itself, a folder
    // with Client.exe at its top, a missing folder or an empty answer leaves the earlier directory
    // in place and shows the error box.
    const Case cases[] = {
        {platform::PathText(game), true},
        {platform::PathText(m_root / "empty"), false},
        {platform::PathText(game / "TCLS"), false},
        {platform::PathText(m_root / "elsewhere"), false},
        {platform::PathText(m_root / "missing"), false},
        {"", false}, // cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        Text title;
        platform::SetFolderChooserAnswerer([&](const Text& chooserTitle) {
            title = chooserTitle;
            return c.chosen;
        });
        test::MessageBoxRecorder boxes;
        // The state and the box are reset for each case, so a rejected choice can be told apart
        // from an unchanged leftover.
        state::GameDirectory = "C:\\earlier";
        platform::WriteProperty(state::MainWindow, DirectoryBox, platform::PropValue, Text("C:\\earlier"));

        platform::RaiseEvent(state::MainWindow, "按钮EX2", 0);

        EXPECT_EQ(title, "选择英雄联盟");
        const auto shown = boxes.Boxes();
        if (c.accepted) {
            EXPECT_EQ(state::GameDirectory.Get(), c.chosen);
            EXPECT_EQ(BoxText(), c.chosen);
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_EQ(state::GameDirectory.Get(), "C:\\earlier");
            EXPECT_EQ(BoxText(), "C:\\earlier");
            // The title with its trailing space is expected exactly as written.
            const test::RecordedBox wrongDirectory{"请选择英雄联盟游戏目录!", 64, "游戏目录错误 "};
            EXPECT_EQ(shown, std::vector{wrongDirectory});
        }
    }
}

// A shell would split this directory at its spaces and run what follows "&"; the launcher must get
// its path as one program name and start in the program's directory.
TEST_F(GameDirectoryTest, LaunchRunsTheLauncherByItsWholePath) {
    const fs::path game = m_root / "my game & touch hijacked";
    const fs::path launcher = game / "TCLS" / "Client.exe";
    const fs::path report = game / "launched";
    // The script writes its argument count and working directory into "launched", one level above
    // its TCLS folder.
    WriteFile(launcher,
              "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$(pwd)\" > \"$(dirname \"$0\")/../launched\"\n");
    // Owner read, write and execute permission lets the script be run directly.
    fs::permissions(launcher, fs::perms::owner_all);
    state::GameDirectory = platform::PathText(game);

    platform::RaiseEvent(state::MainWindow, "启动游戏按钮", 0);

    // The launch is not awaited, so the test waits for the report file to be written with content.
    ASSERT_TRUE(test::PumpUntil([&] { return fs::exists(report) && fs::file_size(report) > 0; }));
    std::ifstream in(report);
    std::string arguments, directory;
    std::getline(in, arguments);
    std::getline(in, directory);
    EXPECT_EQ(arguments, "0");
    EXPECT_EQ(fs::path(directory), platform::ProgramDirectoryPath());
    EXPECT_FALSE(fs::exists(platform::ProgramDirectoryPath() / "hijacked"));
}

TEST_F(GameDirectoryTest, LaunchWithoutGameDirectoryStartsNothing) {
    test::MessageBoxRecorder boxes;
    // An empty directory must neither start anything nor show a message box.
    state::GameDirectory = "";
    platform::RaiseEvent(state::MainWindow, "启动游戏按钮", 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
