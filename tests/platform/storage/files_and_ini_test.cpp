#include "platform/storage/files.h"
#include "platform/storage/ini.h"
#include "platform/storage/program_directory.h"
#include "platform/storage/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

using namespace platform;

namespace {

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("wardrobe-files-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The folder as the program writes paths: a GBK text with backslashes.
    Text Dir() const { return ReplaceText(PathText(m_dir), "/", "\\"); }

    std::filesystem::path m_dir;
};

TEST_F(FilesTest, WindowsPathsMapToTheMachine) {
    EXPECT_EQ(NativePath("a\\b\\\\c.txt"), std::filesystem::path("a/b/c.txt"));
    EXPECT_EQ(NativePath("/x/y"), std::filesystem::path("/x/y"));
    // "\x81\x5C" is one GBK character whose trail byte is a backslash: it is no separator.
    EXPECT_EQ(NativePath("a\\\x81\x5C.zip").filename().string().size(), 3u + 4u);
    EXPECT_EQ(NativePath("还原.zip"), std::filesystem::path(u8"还原.zip"));
}

TEST_F(FilesTest, DriveLettersUseTheWinePrefix) {
    std::filesystem::create_directories(m_dir / "dosdevices" / "c:" / "Games");
    ::setenv("WINEPREFIX", m_dir.c_str(), 1);
    EXPECT_EQ(NativePath("C:\\Games\\LOL"), m_dir / "dosdevices" / "c:" / "Games" / "LOL");
    ::unsetenv("WINEPREFIX");
}

// A folder on a drive of the Wine prefix is named as a Windows program names it, by the drive that
// holds it most closely (Z: is the whole machine in a usual prefix); NativePath maps it back.
TEST_F(FilesTest, FoldersOnTheWinePrefixsDrivesGetTheirDriveLetter) {
    namespace fs = std::filesystem;
    const fs::path drives = m_dir / "dosdevices";
    fs::create_directories(m_dir / "drive_c");
    fs::create_directories(m_dir / "drive_d" / u8"网络游戏" / u8"英雄联盟");
    fs::create_directories(drives);
    fs::create_directory_symlink("../drive_c", drives / "c:");
    fs::create_directory_symlink("../drive_d", drives / "d:");
    fs::create_directory_symlink("/", drives / "z:");
    fs::create_directories(drives / "e:");   // a drive that is a folder of its own
    fs::create_directories(drives / "com1"); // no drive
    ::setenv("WINEPREFIX", m_dir.c_str(), 1);

    EXPECT_EQ(WineDrives(), (std::vector{drives / "c:", drives / "d:", drives / "e:", drives / "z:"}));
    struct Case {
        fs::path folder;
        Text text;
    };
    const Case cases[] = {
        {m_dir / "drive_d" / u8"网络游戏" / u8"英雄联盟", "D:\\网络游戏\\英雄联盟"},
        {drives / "d:" / u8"网络游戏", "D:\\网络游戏"}, // through the drive's link
        {m_dir / "drive_c", "C:\\"},
        {drives / "e:", "E:\\"},
        {"/usr/share", "Z:\\usr\\share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        EXPECT_EQ(WindowsPathText(c.folder), c.text);
        EXPECT_EQ(fs::canonical(NativePath(c.text)), fs::canonical(c.folder));
    }

    // Without a Z: drive a folder outside the drives keeps its machine path.
    fs::remove(drives / "z:");
    EXPECT_EQ(WindowsPathText("/usr/share"), "/usr/share");
    ::setenv("WINEPREFIX", (m_dir / "none").c_str(), 1);
    EXPECT_TRUE(WineDrives().empty());
    EXPECT_EQ(WindowsPathText(m_dir / "drive_c"), PathText(m_dir / "drive_c"));
    ::unsetenv("WINEPREFIX");
}

TEST_F(FilesTest, WholeFilesRoundTripAndRemove) {
    const Text path = Dir() + "\\中文\\..\\pack.txt";
    std::filesystem::create_directories(m_dir / u8"中文");
    const Bytes content("a\0b\r\n", 5);
    EXPECT_TRUE(WriteWholeFile(path, content));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ReadWholeFile(path), content);
    EXPECT_TRUE(WriteWholeFile(path, "short")); // truncated, not overlaid
    EXPECT_EQ(ReadWholeFile(path), "short");
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(RemoveFile(path));
    EXPECT_EQ(ReadWholeFile(path), "");
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(Dir())); // a folder is no file
    EXPECT_FALSE(WriteWholeFile(Dir() + "\\missing\\x.txt", "x"));
}

// A path from a record may name anything: what is no regular file reads as no bytes, without waiting
// for a pipe's writer or reading a device that never ends, and without an exception.
TEST_F(FilesTest, WhatIsNoRegularFileReadsAsNoBytes) {
    ASSERT_EQ(mkfifo((m_dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directories(m_dir / "folder");
    Text toTheRoot;
    for (int level = 1; level <= 16; ++level)
        toTheRoot += "\\..";
    const Text cases[] = {
        Dir(),
        Dir() + "\\folder\\",
        Dir() + "\\pipe",
        Dir() + "\\missing.png",
        Dir() + toTheRoot + "\\dev\\zero",
        "",
    };
    for (const Text& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadWholeFile(path), "");
        EXPECT_EQ(ReadPictureFile(path), "");
    }
}

// A picture file is read up to 16 MiB; a longer one is no picture. Other whole files have no bound.
TEST_F(FilesTest, APictureFileIsReadOnlyUpToItsBound) {
    const Text path = Dir() + "\\picture.png";
    std::ofstream(NativePath(path), std::ios::binary) << "\x89PNG";
    std::filesystem::resize_file(NativePath(path), MaxPictureFile);
    const Bytes whole = ReadPictureFile(path);
    EXPECT_EQ(whole.size(), MaxPictureFile);
    EXPECT_EQ(whole.substr(0, 4), "\x89PNG");

    std::filesystem::resize_file(NativePath(path), MaxPictureFile + 1);
    EXPECT_EQ(ReadPictureFile(path), "");
    EXPECT_EQ(ReadWholeFile(path).size(), MaxPictureFile + 1);
}

// The file is written under a name of its own beside the target and renamed over it: a link planted
// where a fixed name would be is never followed, and nothing but the target is left.
TEST_F(FilesTest, AWholeFileIsWrittenWithoutFollowingAPlantedLink) {
    namespace fs = std::filesystem;
    fs::create_directories(m_dir / "game" / "Game");
    std::ofstream(m_dir / "victim") << "kept";
    const fs::path target = m_dir / "game" / "Game" / "ClientZips.txt";
    fs::create_symlink(m_dir / "victim", target.string() + ".writing");

    EXPECT_TRUE(WriteWholeFile(Dir() + "\\game\\Game\\ClientZips.txt", "Aatrox.zip"));
    EXPECT_EQ(ReadWholeFile(PathText(m_dir / "victim")), "kept");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadWholeFile(PathText(target)), "Aatrox.zip");
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(m_dir / "game" / "Game"))
        left.push_back(entry.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<fs::path>{"ClientZips.txt", "ClientZips.txt.writing"}));
}

// A target that cannot be replaced stays as it is, the write fails and leaves nothing beside it: a
// read-only file (also for the root user, who may write any file) or a folder.
TEST_F(FilesTest, ATargetThatCannotBeReplacedStaysAsItIs) {
    namespace fs = std::filesystem;
    const Text path = Dir() + "\\ClientZips.txt";
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    std::ofstream(NativePath(path)) << "the user's own list";
    fs::permissions(NativePath(path), readOnly);

    EXPECT_FALSE(WriteWholeFile(path, "Aatrox.zip"));
    EXPECT_EQ(ReadWholeFile(path), "the user's own list");
    EXPECT_EQ(fs::status(NativePath(path)).permissions(), readOnly);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    fs::remove(NativePath(path));
    fs::create_directories(NativePath(path + "\\inside"));
    EXPECT_FALSE(WriteWholeFile(path, "Aatrox.zip"));
    EXPECT_TRUE(fs::is_directory(NativePath(path + "\\inside")));
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

// A new file gets the permissions of any file the program makes; a replaced one keeps its own.
TEST_F(FilesTest, AWrittenFileKeepsThePermissionsOfTheOneItReplaces) {
    namespace fs = std::filesystem;
    const Text path = Dir() + "\\list.txt";
    const mode_t umaskBefore = umask(027);
    EXPECT_TRUE(WriteWholeFile(path, "new"));
    umask(umaskBefore);
    EXPECT_EQ(fs::status(NativePath(path)).permissions(), static_cast<fs::perms>(0640));
    for (mode_t mode : {0600, 0664, 0400 | 0020}) {
        SCOPED_TRACE(mode);
        fs::permissions(NativePath(path), static_cast<fs::perms>(mode));
        EXPECT_TRUE(WriteWholeFile(path, "again"));
        EXPECT_EQ(fs::status(NativePath(path)).permissions(), static_cast<fs::perms>(mode));
    }
}

TEST_F(FilesTest, IniValuesAreReadAndWrittenInPlace) {
    const Text ini = Dir() + "\\x.ini";
    EXPECT_EQ(ReadIniText(ini, "gg", "g"), ""); // no file
    EXPECT_TRUE(WriteIniText(ini, "gg", "g", "3"));
    EXPECT_EQ(ReadIniText(ini, "gg", "g"), "3");
    EXPECT_EQ(ReadIniText(ini, "GG", "G"), "3"); // names ignore case
    EXPECT_EQ(ReadIniText(ini, "gg", "h"), "");
    EXPECT_EQ(ReadIniText(ini, "hh", "g"), "");

    std::ofstream(NativePath(ini), std::ios::trunc) << "; kept\r\n[other]\r\ng=9\r\n\r\n[gg]\r\ng = 4\r\nk=v\r\n";
    EXPECT_EQ(ReadIniText(ini, "gg", "g"), "4");
    EXPECT_TRUE(WriteIniText(ini, "gg", "g", "5"));
    EXPECT_TRUE(WriteIniText(ini, "other", "new", "n"));
    EXPECT_EQ(ReadWholeFile(ini), "; kept\r\n[other]\r\ng=9\r\nnew=n\r\n\r\n[gg]\r\ng=5\r\nk=v\r\n");
}

// Notepad saves UTF-8 with a byte-order mark: such a file is read, its values come as GBK texts,
// and a write keeps the mark and the encoding instead of adding a second section.
TEST_F(FilesTest, AnIniFileWithAUtf8ByteOrderMarkIsRead) {
    const Text ini = Dir() + "\\x.ini";
    const std::string bom = "\xEF\xBB\xBF";
    const std::string nine = "\xE4\xB9\x9D"; // 九 in UTF-8
    std::ofstream(NativePath(ini), std::ios::binary)
        << bom << "[gg]\r\ng=4\r\n[names]\r\nhero=" << nine << "\r\n";
    EXPECT_EQ(ReadIniText(ini, "gg", "g"), "4");
    EXPECT_EQ(ReadIniText(ini, "names", "hero"), "九");

    EXPECT_TRUE(WriteIniText(ini, "gg", "g", "5"));
    EXPECT_EQ(ReadWholeFile(ini), bom + "[gg]\r\ng=5\r\n[names]\r\nhero=" + nine + "\r\n");
    EXPECT_EQ(ReadIniText(ini, "gg", "g"), "5");

    // Without the mark the bytes are GBK: the same UTF-8 bytes are not converted.
    std::ofstream(NativePath(ini), std::ios::binary | std::ios::trunc)
        << "[names]\r\nhero=" << nine << "\r\n";
    EXPECT_EQ(ReadIniText(ini, "names", "hero"), nine);
}

TEST_F(FilesTest, SettingsComeFromTheProgramDirectoryWithDefaults) {
    SetProgramDirectory(m_dir);
    EXPECT_EQ(Setting("DatabasePassword"), "000000");
    EXPECT_EQ(Setting("Unknown"), "");
    std::ofstream(m_dir / "settings.ini") << "[settings]\nCloudDiskHost=disk.localhost:8080\n";
    EXPECT_EQ(Setting("CloudDiskHost"), "disk.localhost:8080");
    EXPECT_EQ(ProgramDirectory(), PathText(m_dir));
}

TEST_F(FilesTest, SettingsWrittenByNotepadAreRead) {
    SetProgramDirectory(m_dir);
    std::ofstream(m_dir / "settings.ini", std::ios::binary)
        << "\xEF\xBB\xBF[settings]\r\nCloudDiskHost=disk.localhost:8080\r\nDatabasePassword=123456\r\n";
    EXPECT_EQ(Setting("CloudDiskHost"), "disk.localhost:8080");
    EXPECT_EQ(Setting("DatabasePassword"), "123456");
}

// A host setting is host[:port]; written as an address it gives the host the address names. Other
// settings are taken as written.
TEST_F(FilesTest, AHostSettingWrittenAsAnAddressGivesItsHost) {
    SetProgramDirectory(m_dir);
    struct Case {
        const char* name;
        const char* written;
        const char* setting;
    };
    const Case cases[] = {
        {"MessageBoardHost", "http://board.localhost:8080", "board.localhost:8080"},
        {"NoticeHost", "HTTP://notice.localhost", "notice.localhost"},
        {"CloudDiskHost", "https://disk.localhost/", "disk.localhost"},
        {"GameSiteHost", "game.localhost:81/", "game.localhost:81"},
        {"GameSiteHost", "game.localhost", "game.localhost"},
        {"NoticeHost", "http://", "notice.example.invalid"}, // nothing left: the default
        {"StatisticsPageUrl", "http://stats.localhost/", "http://stats.localhost/"},
        {"NoticeId", "http://x/", "http://x/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.written);
        std::ofstream(m_dir / "settings.ini", std::ios::trunc) << "[settings]\n"
                                                               << c.name << "=" << c.written << "\n";
        EXPECT_EQ(Setting(c.name), c.setting);
    }
}

} // namespace
