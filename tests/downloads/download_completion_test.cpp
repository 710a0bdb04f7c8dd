/*
 * Tests what happens when a download ends: which kind the file name selects, and what each kind
 * does on success and on failure. The fixture opens a hero database with Password and sets the
 * timers, buttons, progress bars and labels to the state that a started download leaves, so each
 * test can see which of them the completion resets. Download serves bytes from the stage's local
 * server, starts a real download and waits until the downloader is idle, so the completion has run
 * before any check. OnDownloadEvent is also called directly to feed single events.
 */
#include "downloads/download_completion.h"
#include "downloads/pack_list.h"
#include "downloads/start_download.h"
#include "platform/storage/files.h"
#include "platform/storage/ini.h"
#include "platform/storage/record_db.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"
#include "support/download_stage.h"
#include "support/main_window_controls.h"
#include "support/ui_session.h"
#include "support/zip_bytes.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::Text;

// The password for both the hero database opened in SetUp and the downloaded database that is
// expected to open.
const Text Password = "271828";

using test::Caption;
using test::Disabled;
using test::Set;
using test::Value;

TEST(DownloadKind, IsToldByTheNameByteForByte) {
    struct Case {
        Text name;
        downloads::DownloadKind kind;
    };
    using downloads::DownloadKind;
    // Only the exact name "sj.edb" is a database, and only ui1.zip to ui6.zip and 还原.zip are
    // interface packs. A change of case, a number outside 1 to 6, a trailing space or an empty
    // name makes a skin pack.
    const Case cases[] = {
        {"sj.edb", DownloadKind::Database},   {"SJ.edb", DownloadKind::SkinPack},
        {"ui1.zip", DownloadKind::UiPack},    {"ui6.zip", DownloadKind::UiPack},
        {"还原.zip", DownloadKind::UiPack},   {"UI1.zip", DownloadKind::SkinPack},
        {"ui7.zip", DownloadKind::SkinPack},  {"ui1.zip ", DownloadKind::SkinPack},
        {"Ahri.zip", DownloadKind::SkinPack}, {"", DownloadKind::SkinPack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(downloads::DownloadKindOf(c.name), c.kind);
    }
}

class DownloadCompletionTest : public testing::Test {
  protected:
    void SetUp() override {
        // SetUp stops the test here if the hero database does not open.
        ASSERT_TRUE(m_stage.OpenHeroDatabase(Password, "九尾妖狐"));
        // What the callers leave behind when they start a download.
        for (const char* timer : {"时钟1", "时钟2", "时钟3"})
            Set(timer, platform::PropValue, 1000);
        Set("按钮EX1", platform::PropDisabled, 1);
        Set("按钮EX4", platform::PropDisabled, 1);
        Set("进度条EX1", platform::PropValue, 40);
        Set("进度条EX2", platform::PropValue, 40);
        for (const char* label : {"标签EX2", "标签EX5", "标签EX6"})
            platform::WriteProperty(state::MainWindow, label, platform::PropValue,
                                    Text("速度：1 Kb/s 已下载：40 %"));
    }

    void Download(const std::string& servedAs, const Text& directory, const Text& name) {
        const std::string url =
            "http://127.0.0.1:" + std::to_string(m_stage.Server().Port()) + "/files/" + servedAs;
        // The download must start, and the wait below must end with the downloader idle, or the
        // test stops before checking anything.
        ASSERT_TRUE(downloads::StartDownload(url, directory, name));
        ASSERT_TRUE(test::DownloadStage::WaitUntilIdle());
    }

    // The pack list that a skin pack download appends to.
    fs::path PackList() const { return m_stage.GameDirectory() / "Game" / "ClientZips.txt"; }

    test::DownloadStage m_stage;
    // Records every message box shown from the fixture's start onward.
    test::MessageBoxRecorder m_boxes;
};

TEST_F(DownloadCompletionTest, TotalSizeEventOnlyKeepsTheSize) {
    state::DownloadTotalSize = 0.0;
    // Event 3 carries the total size in its third argument and changes nothing but
    // DownloadTotalSize.
    EXPECT_EQ(downloads::OnDownloadEvent(3, 1, 123456, 0, 1), 0);
    EXPECT_EQ(state::DownloadTotalSize.load(), 123456.0);
    EXPECT_EQ(Value("时钟1"), 1000);
    EXPECT_EQ(Value("进度条EX1"), 40);
    EXPECT_EQ(Disabled("按钮EX1"), 1);
    EXPECT_EQ(Caption("标签EX2"), "速度：1 Kb/s 已下载：40 %");

    // The other event codes here change nothing, not even the saved total size.
    for (int event : {0, 1, 2, 5, 6, -1}) {
        SCOPED_TRACE(event);
        EXPECT_EQ(downloads::OnDownloadEvent(event, 1, 99, 1, 1), 0);
        EXPECT_EQ(state::DownloadTotalSize.load(), 123456.0);
        EXPECT_EQ(Value("时钟1"), 1000);
        EXPECT_EQ(Value("时钟2"), 1000);
        EXPECT_EQ(Value("时钟3"), 1000);
        EXPECT_EQ(Disabled("按钮EX4"), 1);
    }
    EXPECT_FALSE(fs::exists(PackList()));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DownloadCompletionTest, ASkinPackIsListedAndNamedWithItsHero) {
    // Record 1's hero, 九尾妖狐 from SetUp's database, is the name the success label shows.
    state::SkinDownloadHero = 1;
    m_stage.Serve("skin", "PK skin pack bytes");
    Download("skin", m_stage.GameFolderText(), "Ahri.zip");

    // The list holds BasePackList, then CRLF and the new pack's name.
    EXPECT_EQ(test::DownloadStage::ReadFile(PackList()), downloads::BasePackList + "\r\nAhri.zip");
    EXPECT_EQ(Caption("标签EX2"), "应用：九尾妖狐 成功!");
    EXPECT_EQ(Value("时钟1"), 0);
    EXPECT_EQ(Value("进度条EX1"), 0);
    EXPECT_EQ(Disabled("按钮EX1"), 0);
    EXPECT_EQ(test::DownloadStage::ReadFile(m_stage.GameDirectory() / "Game" / "Ahri.zip"),
              "PK skin pack bytes");
}

TEST_F(DownloadCompletionTest, ANameThatDiffersOnlyInCaseIsASkinPack) {
    // An archive holding a texture, which would be unpacked if UI1.zip counted as an interface
    // pack.
    const std::string zip = test::ZipBytes({{"menu.dds", "texture"}});
    m_stage.Serve("upper", zip);
    Download("upper", m_stage.GameFolderText(), "UI1.zip");

    EXPECT_EQ(test::DownloadStage::ReadFile(PackList()), downloads::BasePackList + "\r\nUI1.zip");
    EXPECT_FALSE(fs::exists(m_stage.TextureFolder() / "menu.dds"));
    // The interface pack timer is left running, since no interface pack completed.
    EXPECT_EQ(Value("时钟3"), 1000);
}

TEST_F(DownloadCompletionTest, ThePackListThatCannotBeWrittenIsReported) {
    m_stage.Serve("skin", "bytes");
    // The pack list cannot be written as a file, so the completion reports the failure but still
    // resets the skin pack display.
    fs::create_directories(PackList()); // a folder where the file should be
    Download("skin", m_stage.GameFolderText(), "Ahri.zip");

    EXPECT_EQ(Caption("标签EX2"), "写入配置文件失败!");
    EXPECT_EQ(Disabled("按钮EX1"), 0);
    EXPECT_EQ(Value("时钟1"), 0);
}

TEST_F(DownloadCompletionTest, TheRestorePackIsUnpackedAndRemoved) {
    const std::string zip =
        test::ZipBytes({{"loginscreen.dds", "original login"}, {"sub/button.dds", "original button"}});
    fs::create_directories(m_stage.TextureFolder());
    // An existing texture that the restore pack must overwrite.
    std::ofstream(m_stage.TextureFolder() / "loginscreen.dds") << "a skinned login";
    m_stage.Serve("restore", zip);
    Download("restore", m_stage.TextureFolderText(), "还原.zip");

    EXPECT_EQ(test::DownloadStage::ReadFile(m_stage.TextureFolder() / "loginscreen.dds"), "original login");
    EXPECT_EQ(test::DownloadStage::ReadFile(m_stage.TextureFolder() / "sub" / "button.dds"),
              "original button");
    // The archive is deleted once it has been unpacked.
    EXPECT_FALSE(platform::FileExists(m_stage.TextureFolderText() + "还原.zip"));
    EXPECT_EQ(Caption("标签EX6"), "应用ui界面成功！");
    EXPECT_EQ(Disabled("按钮EX4"), 0);
    EXPECT_EQ(Value("时钟3"), 0);
    EXPECT_EQ(Value("进度条EX2"), 0);
    EXPECT_FALSE(fs::exists(PackList()));
}

TEST_F(DownloadCompletionTest, AnArchiveWithAnEntryOutsideTheFolderIsRefusedWhole) {
    // One entry climbs out of the folder; the valid entry beside it is not unpacked either.
    const std::string zip = test::ZipBytes({{"fine.dds", "fine"}, {"../../escaped.txt", "outside"}});
    m_stage.Serve("evil", zip);
    Download("evil", m_stage.TextureFolderText(), "ui2.zip");

    EXPECT_FALSE(fs::exists(m_stage.GameDirectory() / "Game" / "DATA" / "escaped.txt"));
    EXPECT_FALSE(fs::exists(m_stage.GameDirectory() / "Game" / "DATA" / "Menu" / "escaped.txt"));
    EXPECT_FALSE(fs::exists(m_stage.TextureFolder() / "fine.dds"));
    // Not unpacked: the archive stays and the button stays disabled, as for any archive that fails.
    EXPECT_TRUE(fs::exists(m_stage.TextureFolder() / "ui2.zip"));
    EXPECT_EQ(Disabled("按钮EX4"), 1);
    EXPECT_EQ(Caption("标签EX6"), "速度：1 Kb/s 已下载：40 %");
    EXPECT_EQ(Value("时钟3"), 0);
    EXPECT_EQ(Value("进度条EX2"), 0);
}

TEST_F(DownloadCompletionTest, AnInterfacePackWhoseArchiveIsMissing) {
    // Completes an interface pack whose archive was never downloaded.
    downloads::CompleteUiPackDownload("ui1.zip", true);

    EXPECT_EQ(Disabled("按钮EX4"), 1);
    EXPECT_EQ(Value("时钟3"), 0);
    EXPECT_EQ(Value("进度条EX2"), 0);
    EXPECT_EQ(Caption("标签EX6"), "速度：1 Kb/s 已下载：40 %");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DownloadCompletionTest, ADatabaseDownloadIsRecordedAndOpened) {
    // HeroDatabase writes a database with the given password and first hero name and returns its
    // bytes to be served.
    const std::string database =
        test::DownloadStage::HeroDatabase(m_stage.Program().Path() / "new.edb", Password, "新英雄");
    m_stage.Serve("database", database);
    // The version that a successful database download writes to x.ini.
    state::DataVersion = 9;
    Download("database", platform::PathText(m_stage.Program().Path()), "sj.edb");

    EXPECT_EQ(Value("时钟2"), 0);
    EXPECT_EQ(Caption("标签EX5"), "");
    // Reads key "g" of section "gg" in the program folder's x.ini.
    EXPECT_EQ(platform::ReadIniText(platform::PathText(m_stage.Program().Path()) + "\\x.ini", "gg", "g"),
              "9");
    EXPECT_EQ(state::DatabaseLoaded.load(), 1);
    EXPECT_EQ(platform::DbReadText(1), "新英雄");
    const test::RecordedBox updated{"数据库更新成功！", 64, "更新成功"};
    // Exactly one box, with style 64, confirms the update.
    EXPECT_EQ(m_boxes.Boxes(), std::vector{updated});
}

// A database that arrived whole but does not open (damaged, or another password than the setting)
// leaves x.ini at the old version, or without one, so that the next start offers the update again.
TEST_F(DownloadCompletionTest, ADatabaseThatDoesNotOpenLeavesTheOldVersion) {
    struct Case {
        const char* what;
        std::string served;
        Text localVersion; // empty: no x.ini
    };
    const Case cases[] = {
        {"no database at all", "this is no database", "2"},
        {"another password",
         test::DownloadStage::HeroDatabase(m_stage.Program().Path() / "other.edb", "314159", "新英雄"), "2"},
        {"no x.ini yet", "this is no database", ""},
    };
    const Text ini = platform::PathText(m_stage.Program().Path()) + "\\x.ini";
    state::DataVersion = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass starts with x.ini removed and rewrites it only when the case has a local
        // version.
        platform::RemoveFile(ini);
        if (!c.localVersion.empty())
            platform::WriteIniText(ini, "gg", "g", c.localVersion);
        state::DatabaseLoaded = 0;
        // Resets the load flag and the database timer so that this pass's effects can be seen.
        Set("时钟2", platform::PropValue, 1000);
        test::MessageBoxRecorder boxes;
        m_stage.Serve("database", c.served);
        Download("database", platform::PathText(m_stage.Program().Path()), "sj.edb");

        EXPECT_EQ(platform::ReadIniText(ini, "gg", "g"), c.localVersion);
        EXPECT_EQ(platform::FileExists(ini), !c.localVersion.empty());
        EXPECT_EQ(state::DatabaseLoaded.load(), 0);
        EXPECT_EQ(Value("时钟2"), 0);
        const test::RecordedBox notOpened{"打开数据库失败,请重启软件！", 64, "失败"};
        EXPECT_EQ(boxes.Boxes(), std::vector{notOpened});
    }
}

// A download that did not arrive whole is never recorded, opened, unpacked or listed; its display
// stops, its button comes back and its label says so.
TEST_F(DownloadCompletionTest, AFailedDownloadCompletesNothing) {
    struct Case {
        const char* name;
        const char* timer;
        const char* label;
        const char* button; // none for the database
        bool inTextures;
    };
    // One case per kind, each with the timer, label and button that its completion resets.
    const Case cases[] = {
        {"Ahri.zip", "时钟1", "标签EX2", "按钮EX1", false},
        {"ui3.zip", "时钟3", "标签EX6", "按钮EX4", true},
        {"sj.edb", "时钟2", "标签EX5", nullptr, false},
    };
    state::DataVersion = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.timer, platform::PropValue, 1000);
        if (c.button)
            Set(c.button, platform::PropDisabled, 1);
        // Interface packs go to the texture folder, the database to the program folder and skin
        // packs to the game folder.
        const Text directory = c.inTextures               ? m_stage.TextureFolderText()
                               : Text(c.name) == "sj.edb" ? platform::PathText(m_stage.Program().Path())
                                                          : m_stage.GameFolderText();
        // Nothing is served as "missing".
        Download("missing", directory, c.name); // answered 404

        EXPECT_EQ(Value(c.timer), 0);
        EXPECT_EQ(Caption(c.label), downloads::DownloadFailedText);
        if (c.button) {
            EXPECT_EQ(Disabled(c.button), 0);
        }
    }
    EXPECT_FALSE(fs::exists(PackList()));
    EXPECT_FALSE(fs::exists(m_stage.Program().Path() / "x.ini"));
    EXPECT_FALSE(fs::exists(m_stage.Program().Path() / "sj.edb"));
    EXPECT_EQ(state::DatabaseLoaded.load(), 0);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(DownloadCompletionTest, AShortCountIsAFailureThoughTheDownloaderSaysWhole) {
    // Serves 4000 bytes, so the total-size event of this download announces 4000.
    m_stage.Serve("skin", std::string(4000, 'k'));
    Download("skin", m_stage.GameFolderText(), "Ahri.zip");
    // The first completion lists the pack. Removing the list and restarting the timer lets the
    // second end show its own effects.
    ASSERT_TRUE(fs::exists(PackList()));
    fs::remove(PackList());
    Set("时钟1", platform::PropValue, 1000);

    // The same task's end once more, with fewer bytes than its total-size event announced.
    downloads::OnDownloadEvent(4, 1, 3999, 1, 1);

    // 3999 is one byte short of the 4000 announced, so the end is treated as a failure and the
    // pack is not listed again.
    EXPECT_FALSE(fs::exists(PackList()));
    EXPECT_EQ(Caption("标签EX2"), downloads::DownloadFailedText);
    EXPECT_EQ(Value("时钟1"), 0);
}

} // namespace
