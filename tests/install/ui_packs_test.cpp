#include "downloads/start_download.h"
#include "install/ui_packs.h"
#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "platform/storage/record_db_builder.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"
#include "support/download_stage.h"
#include "support/hand_over_watch.h"
#include "support/main_window_controls.h"
#include "support/stand_in_cloud_disk.h"
#include "support/thread_watch.h"
#include "support/ui_session.h"
#include "support/utf8_literal.h"
#include "support/zip_bytes.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::Text;

const Text Password = "314159";

// The seven packs' names as the cloud disk's share page writes them (UTF-8).
const std::string PackNames[] = {
    "ui1.zip", "ui2.zip", "ui3.zip", "ui4.zip", "ui5.zip", "ui6.zip", test::Utf8(u8"还原.zip")};

using test::Caption;
using test::Disabled;
using test::Set;
using test::Value;

// A stage with a hero database of two records: record 1 links every sub-page to one pack, record 2
// each sub-page t to a pack of its own, whose archive holds "page<t>.dds".
class UiPackTest : public testing::Test {
  protected:
    void SetUp() override {
        m_stage.Program().SetSetting("CloudDiskHost", m_disk.Host());
        m_disk.AddShare({.shareCode = "Rec1",
                         .accessCode = "1000",
                         .fileName = "ui3.zip",
                         .fileBytes = test::ZipBytes({{"record1.dds", "record 1"}})});
        platform::RecordValues first{{1, Text("第一位英雄")}, {24, 0.0}};
        platform::RecordValues second{{1, Text("第二位英雄")}, {24, 0.0}};
        for (int page = 1; page <= 7; ++page) {
            const std::string code = "Rec2p" + std::to_string(page);
            const std::string texture = "page" + std::to_string(page) + ".dds";
            m_disk.AddShare(
                {.shareCode = code,
                 .accessCode = "200" + std::to_string(page),
                 .fileName = PackNames[page - 1],
                 .fileBytes = test::ZipBytes({{texture, "texture of page " + std::to_string(page)}})});
            first[58 + page] = m_disk.ShareLink("Rec1", "1000");
            second[58 + page] = m_disk.ShareLink(code, "200" + std::to_string(page));
        }
        OpenDatabase({first, second});
        platform::DbGoTo(2);

        install::RegisterUiPackRoutines();
        state::CurrentDownloadName = Text();
        Set("按钮EX4", platform::PropDisabled, 0);
        Set("时钟3", platform::PropValue, 0);
        Set("进度条EX2", platform::PropValue, 0);
        platform::WriteProperty(state::MainWindow, "标签EX6", platform::PropValue, Text());
    }

    void TearDown() override { EXPECT_TRUE(test::DownloadStage::WaitUntilIdle()); }

    void OpenDatabase(const std::vector<platform::RecordValues>& records) {
        std::vector<platform::FieldDeclaration> fields = {{1, platform::FieldType::String},
                                                          {24, platform::FieldType::Int}};
        for (int field = 59; field <= 65; ++field)
            fields.push_back({field, platform::FieldType::String});
        const fs::path path = m_stage.Program().Path() / ("heroes" + std::to_string(++m_databases) + ".edb");
        ASSERT_TRUE(platform::BuildRecordDatabase(path, Password, fields, records));
        ASSERT_TRUE(platform::DbOpen(platform::PathText(path), Password));
    }

    static void ShowSubPage(int page) { Set("选择夹EX1", platform::PropValue, page); }
    static void Click() { platform::RaiseEvent(state::MainWindow, "按钮EX4", 0); }
    static void RunApply() { ASSERT_TRUE(test::RunWorker(install::ApplyUiPackThreadEntry)); }

    fs::path Texture(const std::string& name) const { return m_stage.TextureFolder() / name; }

    int RequestsFor(const std::string& prefix) {
        int count = 0;
        for (const test::RecordedRequest& request : m_stage.Server().Requests())
            count += request.target.rfind(prefix, 0) == 0;
        return count;
    }

    bool WaitForSuccess() {
        return test::PumpUntil([] { return Caption("标签EX6") == "应用ui界面成功！"; }) &&
               test::DownloadStage::WaitUntilIdle();
    }

    test::StandInCloudDisk m_disk;
    test::DownloadStage m_stage{&m_disk};
    test::MessageBoxRecorder m_boxes;
    int m_databases = 0;
};

// The page's pack comes from field 58 + page of the current record, lands in the texture folder
// under the name the cloud disk gives, is unpacked there and its archive removed.
TEST_F(UiPackTest, TheSubPagesPackIsUnpackedIntoTheTextureFolder) {
    for (int page : {3, 7}) {
        SCOPED_TRACE(page);
        platform::WriteProperty(state::MainWindow, "标签EX6", platform::PropValue, Text());
        ShowSubPage(page);
        Click();
        ASSERT_TRUE(WaitForSuccess());

        const std::string texture = "page" + std::to_string(page) + ".dds";
        EXPECT_EQ(test::DownloadStage::ReadFile(Texture(texture)), "texture of page " + std::to_string(page));
        EXPECT_FALSE(fs::exists(m_stage.TextureFolder() / fs::u8path(PackNames[page - 1])));
        EXPECT_EQ(Disabled("按钮EX4"), 0);
        EXPECT_EQ(Value("时钟3"), 0);
        EXPECT_EQ(Value("进度条EX2"), 0);
    }
    EXPECT_EQ(state::CurrentDownloadName.Get(), "还原.zip");
    // Nothing of record 1, of the other sub-pages, or of the skins' pack list.
    EXPECT_FALSE(fs::exists(Texture("record1.dds")));
    EXPECT_FALSE(fs::exists(Texture("page2.dds")));
    EXPECT_FALSE(fs::exists(Texture("page4.dds")));
    EXPECT_FALSE(fs::exists(m_stage.GameDirectory() / "Game" / "ClientZips.txt"));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The file is held back at the server: while it downloads, the earlier archive of the pack's name
// is gone, 时钟3 ticks and 按钮EX4 takes no clicks.
TEST_F(UiPackTest, AnEarlierFileOfThePacksNameIsRemovedBeforeTheDownload) {
    std::ofstream(Texture("ui3.zip")) << "an archive left from an earlier apply";
    m_stage.Server().Misbehave("/file/", {.delay = std::chrono::milliseconds(1500)});
    ShowSubPage(3);
    Click();

    ASSERT_TRUE(test::PumpUntil([&] { return RequestsFor("/file/") > 0; }));
    EXPECT_FALSE(fs::exists(Texture("ui3.zip")));
    EXPECT_EQ(Value("时钟3"), 1000);
    EXPECT_EQ(Disabled("按钮EX4"), 1);

    m_stage.Server().BehaveNormally();
    ASSERT_TRUE(WaitForSuccess());
    EXPECT_EQ(test::DownloadStage::ReadFile(Texture("page3.dds")), "texture of page 3");
    EXPECT_FALSE(fs::exists(Texture("ui3.zip")));
}

// A link that resolves to no interface pack changes nothing: the file of the last pack's name stays,
// no download starts, 按钮EX4 stays enabled and 标签EX6 says so.
TEST_F(UiPackTest, ALinkThatResolvesToNoInterfacePackChangesNothing) {
    m_disk.AddShare({.shareCode = "Skin1", .accessCode = "3001", .fileName = "Ahri.zip", .fileBytes = "PK"});
    m_disk.AddShare({.shareCode = "Upper", .accessCode = "3002", .fileName = "UI3.zip", .fileBytes = "PK"});
    m_disk.AddShare(
        {.shareCode = "Climb", .accessCode = "3003", .fileName = "../ui3.zip", .fileBytes = "PK"});
    m_disk.AddShare({.shareCode = "Bare",
                     .accessCode = "3004",
                     .fileName = "ui3.zip",
                     .fileBytes = "PK",
                     .pageOmitsName = true});
    struct Case {
        const char* what;
        Text link;
    };
    const Case cases[] = {
        {"wrong access code", m_disk.ShareLink("Rec2p3", "9999")},
        {"no access code", "http://" + m_disk.Host() + "/Rec2p3"},
        {"empty field", ""},
        {"a skin pack's name", m_disk.ShareLink("Skin1", "3001")},
        {"an interface pack's name in capitals", m_disk.ShareLink("Upper", "3002")},
        {"a name that leaves the folder", m_disk.ShareLink("Climb", "3003")},
        {"no name on the share page", m_disk.ShareLink("Bare", "3004")},
    };
    std::ofstream(Texture("ui3.zip")) << "the last pack";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDatabase({{{61, c.link}}});
        state::CurrentDownloadName = Text("ui3.zip");
        platform::WriteProperty(state::MainWindow, "标签EX6", platform::PropValue, Text());
        ShowSubPage(3);
        RunApply();

        EXPECT_EQ(Caption("标签EX6"), install::UiPackNotResolvedText);
        EXPECT_EQ(Disabled("按钮EX4"), 0);
        EXPECT_EQ(Value("时钟3"), 0);
        EXPECT_FALSE(downloads::DownloaderBusy());
        EXPECT_EQ(test::DownloadStage::ReadFile(Texture("ui3.zip")), "the last pack");
    }
    EXPECT_EQ(RequestsFor("/file/"), 0);
    EXPECT_FALSE(fs::exists(m_stage.TextureFolder().parent_path() / "ui3.zip"));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The first click's worker is held in its access-code check while the user clicks again.
TEST_F(UiPackTest, OneApplyAtATime) {
    m_stage.Server().Misbehave("/share/verifyPassword",
                               {.delay = std::chrono::milliseconds(800), .times = 1});
    ShowSubPage(3);
    Click();
    ASSERT_TRUE(test::PumpUntil([&] { return RequestsFor("/share/verifyPassword") == 1; }));
    // An apply's worker begins by reading the sub-page from the UI thread, which the test holds: a
    // worker the clicks started is still running when the threads are looked at, however slow its start.
    test::ThreadWatch threads;
    Click();
    Click();
    EXPECT_THAT(threads.Started(), testing::IsEmpty());
    ASSERT_TRUE(WaitForSuccess());
    EXPECT_EQ(RequestsFor("/Rec2p3"), 1);
    EXPECT_EQ(RequestsFor("/share/verifyPassword"), 1);

    // Once the apply has ended, a click applies again. Its worker lets go just after handing the
    // download over, which may come after the completion: click until the second resolution starts.
    platform::WriteProperty(state::MainWindow, "标签EX6", platform::PropValue, Text());
    ASSERT_TRUE(test::PumpUntil([&] {
        Click();
        return RequestsFor("/Rec2p3") == 2;
    }));
    ASSERT_TRUE(WaitForSuccess());
    EXPECT_EQ(RequestsFor("/Rec2p3"), 2);
}

// A skin pack still downloads: the interface pack does not start, nothing is removed, and the page
// is left ready for another try.
TEST_F(UiPackTest, ABusyDownloaderLeavesThePageReady) {
    std::ofstream(Texture("ui3.zip")) << "the last pack";
    m_stage.Server().Misbehave("/files/skin", {.delay = std::chrono::milliseconds(1000)});
    ASSERT_TRUE(
        downloads::StartDownload(m_stage.Serve("skin", "skin pack"), m_stage.GameFolderText(), "Ahri.zip"));
    ShowSubPage(3);
    RunApply();

    EXPECT_EQ(Caption("标签EX6"), downloads::DownloadBusyText);
    EXPECT_EQ(Disabled("按钮EX4"), 0);
    EXPECT_EQ(Value("时钟3"), 0);
    EXPECT_EQ(test::DownloadStage::ReadFile(Texture("ui3.zip")), "the last pack");
    EXPECT_EQ(downloads::LastStartedDownload().name, "Ahri.zip");
    EXPECT_EQ(RequestsFor("/file/"), 0);
}

// A skin download starts after the apply has resolved its link, right before the apply's next step
// (the first call it hands to the UI thread since): the downloader refuses the pack, and the earlier
// archive of the pack's name is still there.
TEST_F(UiPackTest, ASkinDownloadStartedWhileTheApplyRunsLeavesTheEarlierArchive) {
    std::ofstream(Texture("ui3.zip")) << "the last pack";
    const std::string skinUrl = m_stage.Serve("skin", "skin pack");
    m_stage.Server().Misbehave("/files/skin", {.delay = std::chrono::milliseconds(1000)});
    bool skinStarted = false;
    test::HandOverWatch skinStart([&] {
        if (!skinStarted && RequestsFor("/share/downloadfile/") == 1) {
            skinStarted = true;
            EXPECT_TRUE(downloads::StartDownload(skinUrl, m_stage.GameFolderText(), "Ahri.zip"));
        }
    });
    ShowSubPage(3);
    RunApply();

    ASSERT_TRUE(skinStarted);
    EXPECT_EQ(downloads::LastStartedDownload().name, "Ahri.zip");
    EXPECT_EQ(test::DownloadStage::ReadFile(Texture("ui3.zip")), "the last pack");
    EXPECT_EQ(Caption("标签EX6"), downloads::DownloadBusyText);
    EXPECT_EQ(Disabled("按钮EX4"), 0);
    EXPECT_EQ(Value("时钟3"), 0);
    EXPECT_EQ(RequestsFor("/file/"), 0);
}

} // namespace
