#include "downloads/pack_list.h"
#include "downloads/start_download.h"
#include "platform/storage/files.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"
#include "support/download_stage.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using platform::Text;

TEST(DownloadName, OnlyAPlainFileNameIsSafe) {
    struct Case {
        Text name;
        bool safe;
    };
    const Case cases[] = {
        {"sj.edb", true},
        {"ui1.zip", true},
        {"还原.zip", true},
        {"阿狸-九尾妖狐 (2).zip", true},
        {"a.b.zip", true},
        // A GBK character whose second byte is 0x5C or 0x7C is one character, not a separator.
        {"\x95\x5C.zip", true},
        {"", false},
        {".", false},
        {"..", false},
        {"..\\ClientZips.txt", false},
        {"../x.zip", false},
        {"a..zip", false},
        {"Game\\x.zip", false},
        {"Game/x.zip", false},
        {"\\x.zip", false},
        {"C:x.zip", false},
        {"x.zip:stream", false},
        {"x\r\n.zip", false},
        {"x\t.zip", false},
        {Text("x\0.zip", 6), false},
        {"x\x7F.zip", false},
        // A byte of 0x80 or above needs a trail byte after it, and the pair must be a GBK character;
        // otherwise its second byte stands alone once the name is a path.
        {"\x80g.zip", true},
        {"\x80/x.zip", false},
        {"\x80\x5Cx.zip", false},
        {"\xA1\x5Cx.zip", false},
        {"\x81\x01.zip", false},
        {"\x81\x7F.zip", false},
        {"\xFF\x41.zip", false},
        {"x.zip\x81", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(downloads::IsSafeDownloadName(c.name), c.safe);
    }
}

TEST(DownloadUrl, OnlyWebAddressesAreDownloads) {
    struct Case {
        Text url;
        bool download;
    };
    const Case cases[] = {
        {"http://pan7.disk.localhost/file/1", true},
        {"HTTPS://pan7.disk.localhost/file/1", true},
        {"  http://pan7.disk.localhost/file/1 ", true},
        {"", false},
        {"网盘访问密码错误", false},
        {"网盘地址错误格式http://disk.localhost/abc  访问密码 1234", false},
        {"ftp://files.localhost/x", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(downloads::IsDownloadUrl(c.url), c.download);
    }
}

class StartDownloadTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_stage.OpenHeroDatabase("271828", "阿狸")); }

    test::DownloadStage m_stage;
};

TEST_F(StartDownloadTest, FillsTheTaskRecordAndTheFileLandsUnderItsName) {
    const std::string url = m_stage.Serve("pack", std::string(30000, 'p'));
    // Callers pass the Game folder with its trailing backslash: two in a row before the name.
    ASSERT_TRUE(downloads::StartDownload("  " + url + " ", m_stage.GameFolderText(), "Ahri.zip"));

    const platform::TaskParam task = state::DownloadTask;
    EXPECT_EQ(task.Options, 4096);
    EXPECT_EQ(task.Url, url);
    EXPECT_EQ(task.LocalPath, m_stage.GameFolderText() + "\\Ahri.zip");
    EXPECT_EQ(task.Connections, 5);
    EXPECT_EQ(task.ConnectTimeout, 5000);
    EXPECT_EQ(task.SendTimeout, 5000);
    EXPECT_EQ(task.ReceiveTimeout, 10000);
    EXPECT_EQ(task.StopWait, 1000);
    EXPECT_EQ(task.ReceiveSize, 10240);
    EXPECT_EQ(task.EventRoutine, &downloads::DownloadEventCallback);

    ASSERT_TRUE(test::DownloadStage::WaitUntilIdle());
    EXPECT_EQ(test::DownloadStage::ReadFile(m_stage.GameDirectory() / "Game" / "Ahri.zip"),
              std::string(30000, 'p'));
    EXPECT_EQ(state::DownloadTotalSize.load(), 30000.0);
    EXPECT_EQ(downloads::LastStartedDownload().name, "Ahri.zip");
}

TEST_F(StartDownloadTest, RefusesAnUnsafeNameOrAnAddressThatIsNoDownload) {
    const std::string url = m_stage.Serve("pack", "bytes");
    EXPECT_FALSE(downloads::StartDownload(url, m_stage.GameFolderText(), "..\\..\\evil.zip"));
    EXPECT_FALSE(downloads::StartDownload(url, m_stage.GameFolderText(), ""));
    EXPECT_FALSE(downloads::StartDownload("网盘访问密码错误", m_stage.GameFolderText(), "x.zip"));
    EXPECT_FALSE(downloads::DownloaderBusy());
    EXPECT_TRUE(m_stage.Server().Requests().empty());
}

// A second start while a download runs is refused, and the running download is completed by the
// name it was started with, though a later resolution has replaced CurrentDownloadName meanwhile.
TEST_F(StartDownloadTest, ASecondStartWhileOneRunsIsRefusedAndTheFirstKeepsItsName) {
    const std::string slowUrl = m_stage.Serve("slow", std::string(5000, 's'));
    const std::string otherUrl = m_stage.Serve("other", "other bytes");
    m_stage.Server().Misbehave("/files/slow", {.delay = 1500ms});

    state::CurrentDownloadName = Text("Ahri.zip");
    ASSERT_TRUE(
        downloads::StartDownload(slowUrl, m_stage.GameFolderText(), state::CurrentDownloadName.Get()));
    state::CurrentDownloadName = Text("ui1.zip");
    EXPECT_TRUE(downloads::DownloaderBusy());
    EXPECT_FALSE(
        downloads::StartDownload(otherUrl, m_stage.TextureFolderText(), state::CurrentDownloadName.Get()));

    ASSERT_TRUE(test::DownloadStage::WaitUntilIdle());
    EXPECT_EQ(downloads::LastStartedDownload().name, "Ahri.zip");
    EXPECT_EQ(test::DownloadStage::ReadFile(m_stage.GameDirectory() / "Game" / "ClientZips.txt"),
              downloads::BasePackList + "\r\nAhri.zip");
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "标签EX2", platform::PropValue),
              "应用：阿狸 成功!");
    EXPECT_FALSE(std::filesystem::exists(m_stage.TextureFolder() / "ui1.zip"));
    for (const test::RecordedRequest& request : m_stage.Server().Requests())
        EXPECT_NE(request.target, "/files/other");

    // Once the first has ended, the next start is taken.
    EXPECT_TRUE(downloads::StartDownload(otherUrl, m_stage.GameFolderText(), "Other.zip"));
    ASSERT_TRUE(test::DownloadStage::WaitUntilIdle());
}

// A file already under the name goes with a start that the downloader takes, before the download
// writes; a start that is refused leaves it.
TEST_F(StartDownloadTest, AnEarlierFileIsRemovedOnlyByAStartThatIsTaken) {
    const std::filesystem::path earlier = m_stage.GameDirectory() / "Game" / "Other.zip";
    const std::string url = m_stage.Serve("other", "other pack");
    const std::string slowUrl = m_stage.Serve("slow", "slow pack");
    std::ofstream(earlier) << "earlier pack";
    const auto remove = downloads::EarlierFile::Remove;

    EXPECT_FALSE(downloads::StartDownload("网盘访问密码错误", m_stage.GameFolderText(), "Other.zip", remove));
    m_stage.Server().Misbehave("/files/slow", {.delay = 1500ms});
    ASSERT_TRUE(downloads::StartDownload(slowUrl, m_stage.GameFolderText(), "Ahri.zip"));
    EXPECT_FALSE(downloads::StartDownload(url, m_stage.GameFolderText(), "Other.zip", remove));
    EXPECT_EQ(test::DownloadStage::ReadFile(earlier), "earlier pack");
    ASSERT_TRUE(test::DownloadStage::WaitUntilIdle());

    m_stage.Server().Misbehave("/files/other", {.delay = 1500ms});
    ASSERT_TRUE(downloads::StartDownload(url, m_stage.GameFolderText(), "Other.zip", remove));
    EXPECT_FALSE(std::filesystem::exists(earlier));
    ASSERT_TRUE(test::DownloadStage::WaitUntilIdle());
    EXPECT_EQ(test::DownloadStage::ReadFile(earlier), "other pack");
}

} // namespace
