#include "notice/notice_worker.h"
#include "platform/storage/files.h"
#include "platform/storage/ini.h"
#include "platform/storage/record_db.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "state/program_state.h"
#include "support/download_stage.h"
#include "support/refusing_port.h"
#include "support/stand_in_cloud_disk.h"
#include "support/stand_in_notice.h"
#include "support/stand_in_pictures.h"
#include "support/ui_session.h"

#include <cstdio>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::Text;

// The database password setting. The published database and each old one are built with it.
const Text Password = "602214";

// Message boxes as recorded: text, style number and title.
const test::RecordedBox UpdateOffered{"数据库文件需要更新,点击是立即更新!", 36, "数据库更新"};
const test::RecordedBox UpdateDone{"数据库更新成功！", 64, "更新成功"};
const test::RecordedBox UpdateFailed{"数据库更新失败,请稍后重试!", 64, "失败"};
const test::RecordedBox RemovalFailed{"更新数据库文件失败,请重试!", 64, "失败"};

// URL opener for the death tests. It writes the URL to stderr, where EXPECT_EXIT can match it in
// the child's output.
bool PrintOpened(const Text& url) {
    std::fprintf(stderr, "opened <%s>\n", url.c_str());
    return true;
}

// Keeps a file from being removed while it lives, as another program holding it does on Windows.
// The immutable flag stops even a privileged user; where it cannot be set, a folder without write
// permission stops an ordinary user. Held() is false when neither works here.
class HeldFile {
  public:
    // The immutable flag is tried first. Only if it cannot be set is write permission removed from
    // the folder for owner, group and others. Held then checks whether the folder is really
    // unwritable, which fails for a user whom permissions do not stop.
    explicit HeldFile(const fs::path& file) : m_file(file) {
        m_immutable = SetImmutable(true);
        if (!m_immutable) {
            fs::permissions(file.parent_path(),
                            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
            m_readOnlyFolder = true;
        }
        m_held = m_immutable || ::access(file.parent_path().c_str(), W_OK) != 0;
    }
    // Undoes only what the constructor did. Write permission comes back for the owner alone.
    ~HeldFile() {
        if (m_immutable)
            SetImmutable(false);
        if (m_readOnlyFolder)
            fs::permissions(m_file.parent_path(), fs::perms::owner_write, fs::perm_options::add);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool Held() const { return m_held; }

  private:
    // Reads the file's attribute flags and sets or clears the immutable bit, keeping the other
    // flags. Returns false if the file cannot be opened or either ioctl fails, for example without
    // the right to change that flag.
    bool SetImmutable(bool on) {
        const int fd = ::open(m_file.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    fs::path m_file;
    bool m_immutable = false;
    bool m_readOnlyFolder = false;
    bool m_held = false;
};

class NoticeWorkerTest : public testing::Test {
  protected:
    // Each test starts from a published notice with data version 3 and share Db7xQ, whose sj.edb
    // is the new database. A second share, Wr0ng, offers heroes.edb for the failure cases.
    void SetUp() override {
        test::TemporaryProgramDirectory& program = m_stage.Program();
        program.SetSetting("NoticeHost", m_notice.Host());
        program.SetSetting("NoticeId", m_notice.NoteId());
        program.SetSetting("CloudDiskHost", m_disk.Host());
        program.SetSetting("DatabasePassword", Password);
        m_newDatabase =
            test::DownloadStage::HeroDatabase(program.Path() / "published.edb", Password, "新英雄");
        m_disk.AddShare(
            {.shareCode = "Db7xQ", .accessCode = "4821", .fileName = "sj.edb", .fileBytes = m_newDatabase});
        m_disk.AddShare({.shareCode = "Wr0ng",
                         .accessCode = "1111",
                         .fileName = "heroes.edb",
                         .fileBytes = m_newDatabase});

        m_note.dataVersion = "3";
        m_note.shareCode = "Db7xQ";
        m_note.accessCode = "4821";
        m_note.heroCount = "1";
        m_note.updatePrompt = "有新版本啦";
        m_note.adCaptions[0] = "首条广告";
        m_note.adLinks[0] = "http://ads.localhost/1";
        m_pictures.AddPicture("/ad1.jpg", test::MakePicture(847, 64));
        m_note.pictureAddresses[0] = m_pictures.Url("/ad1.jpg");
        Publish();

        // The worker writes these globals and properties, so they are reset to known values. The
        // ad slot holds a placeholder so that a test can see the worker overwrite it.
        state::DatabaseLoaded = 0;
        state::HeroCount = 0;
        state::DataVersion = 0;
        state::CurrentDownloadName = Text();
        platform::DbClose();
        platform::WriteProperty(state::MainWindow, "时钟2", platform::PropValue, 0);
        platform::WriteProperty(state::MainWindow, "标签EX5", platform::PropValue, Text());
        platform::WriteProperty(state::MainWindow, "广告位1", platform::PropValue, Text("[广告位出租]"));
    }

    // Republishes m_note. Tests that change the note call it before running the worker.
    void Publish() { m_notice.SetDocument(test::EscapedNotice(m_note, m_disk.Host())); }

    // The worker on a thread of its own, as the main window starts it, while this thread is the
    // UI thread.
    void RunWorker() { ASSERT_TRUE(test::RunWorker(notice::NoticeThreadEntry)); }

    fs::path ProgramFile(const char* name) { return m_stage.Program().Path() / name; }

    // Writes an old database holding 旧英雄, and sets [gg] g in x.ini to the local data version. An
    // empty version writes no x.ini, which reads as version 0.
    void PlaceOldDatabase(const Text& localVersion) {
        test::DownloadStage::HeroDatabase(ProgramFile("sj.edb"), Password, "旧英雄");
        if (!localVersion.empty())
            platform::WriteIniText(platform::PathText(ProgramFile("x.ini")), "gg", "g", localVersion);
    }

    // Requests for the shared file itself.
    int DownloadRequests() {
        // Counts only targets that begin with /file/, so a resolution that stops early leaves the
        // count at 0.
        int count = 0;
        for (const test::RecordedRequest& request : m_stage.Server().Requests())
            count += request.target.rfind("/file/", 0) == 0;
        return count;
    }

    test::StandInNotice m_notice;
    test::StandInCloudDisk m_disk;
    test::StandInPictures m_pictures;
    test::DownloadStage m_stage{&m_notice, &m_disk, &m_pictures};
    test::MessageBoxRecorder m_boxes;
    test::NoticeNote m_note;
    std::string m_newDatabase;
};

using NoticeWorkerDeathTest = NoticeWorkerTest;

TEST_F(NoticeWorkerDeathTest, ANewerProgramVersionEndsTheProgramWhateverTheAnswer) {
    // The threadsafe style runs the child by re-executing the test binary instead of forking the
    // live process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Version 6 is above 5, which asks nothing, so the update box comes, and the program exits
    // with code 0 whatever the answer.
    m_note.programVersion = "6";
    m_note.officialSite = "http://www.site.localhost/download/";
    Publish();
    platform::SetUrlOpener(PrintOpened);

    // An answer other than MessageBoxYes ends the program without opening the site.
    m_boxes.Answer("发现更新", 7);
    EXPECT_EXIT(notice::LoadRemoteNotice(), testing::ExitedWithCode(0),
                testing::Not(testing::HasSubstr("opened")));

    m_boxes.Answer("发现更新", platform::MessageBoxYes);
    EXPECT_EXIT(notice::LoadRemoteNotice(), testing::ExitedWithCode(0),
                testing::HasSubstr("opened <http://www.site.localhost/download/>"));
    // Restores the opener for later tests.
    platform::SetUrlOpener(nullptr);
}

// The prompt shows the notice's text as it stands, also when the maker left it empty.
TEST_F(NoticeWorkerDeathTest, AnEmptyUpdatePromptIsStillShown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    m_note.programVersion = "6";
    m_note.updatePrompt = "";
    Publish();

    // The answerer is set inside the child. It prints each box, so the empty text shows as <>
    // beside style 4 and the title 发现更新.
    EXPECT_EXIT(
        {
            platform::SetMessageBoxAnswerer([](const Text& text, int style, const Text& title) {
                std::fprintf(stderr, "box <%s> %d <%s>\n", text.c_str(), style, title.c_str());
                return 7;
            });
            notice::LoadRemoteNotice();
        },
        testing::ExitedWithCode(0), testing::HasSubstr("box <> 4 <" + Text("发现更新") + ">"));
}

TEST_F(NoticeWorkerTest, TheBuiltInVersionAsksNothingAndGoesOn) {
    m_note.programVersion = "5";
    // The data versions are equal, 2 in the notice and 2 in x.ini, so no update is offered, no box
    // appears and the old database is opened.
    m_note.dataVersion = "2";
    Publish();
    PlaceOldDatabase("2");

    RunWorker();

    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(state::ProgramVersion.load(), 5);
    // The site carried by the published note, since m_note leaves it at its default.
    EXPECT_EQ(state::OfficialSiteUrl.Get(), "http://www.site.localhost/");
    EXPECT_EQ(state::HeroCount.load(), 1);
    EXPECT_EQ(state::DatabaseLoaded.load(), 1);
    EXPECT_EQ(platform::DbReadText(1), "旧英雄");
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "广告位1", platform::PropValue), "首条广告");
    EXPECT_EQ(DownloadRequests(), 0);
}

TEST_F(NoticeWorkerTest, ADeclinedUpdateOpensTheDatabaseThatIsThere) {
    PlaceOldDatabase(""); // no x.ini: local version 0
    // Local version 0 is below the notice's 3, so the update is offered. Declining opens the old
    // database and creates no x.ini.
    m_boxes.Answer("数据库更新", 7);

    RunWorker();

    EXPECT_THAT(m_boxes.Boxes(), testing::ElementsAre(UpdateOffered));
    EXPECT_EQ(state::DatabaseLoaded.load(), 1);
    EXPECT_EQ(DownloadRequests(), 0);
    EXPECT_FALSE(fs::exists(ProgramFile("x.ini")));
}

TEST_F(NoticeWorkerTest, AnAcceptedUpdateReplacesTheDatabaseEndToEnd) {
    PlaceOldDatabase("1");
    m_boxes.Answer("数据库更新", platform::MessageBoxYes);

    RunWorker();
    // The worker does not wait for the download; the advertisements are filled meanwhile.
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "广告位1", platform::PropValue), "首条广告");
    // While the download runs, shared state holds the name of the file being fetched.
    EXPECT_EQ(state::CurrentDownloadName.Get(), "sj.edb");
    ASSERT_TRUE(test::DownloadStage::WaitUntilIdle());

    EXPECT_EQ(test::DownloadStage::ReadFile(ProgramFile("sj.edb")), m_newDatabase);
    // The notice's data version 3 is written to x.ini only after the downloaded database opened.
    EXPECT_EQ(platform::ReadIniText(platform::PathText(ProgramFile("x.ini")), "gg", "g"), "3");
    EXPECT_EQ(state::DatabaseLoaded.load(), 1);
    EXPECT_EQ(platform::DbReadText(1), "新英雄");
    // After a successful download, the timer is stopped and the status label is cleared.
    EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, "时钟2", platform::PropValue), 0);
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "标签EX5", platform::PropValue), "");
    EXPECT_THAT(m_boxes.Boxes(), testing::ElementsAre(UpdateOffered, UpdateDone));
    // Nothing but the database itself is left in the program's directory.
    for (const auto& entry : fs::directory_iterator(m_stage.Program().Path()))
        EXPECT_THAT(entry.path().filename().string(),
                    testing::AnyOf("sj.edb", "x.ini", "settings.ini", "published.edb", "game"));
}

TEST_F(NoticeWorkerTest, WithoutAnOldFileTheDownloadStartsAtOnceAndTheWorkerGoesOn) {
    m_boxes.Answer("数据库更新", platform::MessageBoxYes);
    // A one-second delay on the file keeps the download running after RunWorker returns, so its
    // in-progress state can be observed.
    m_stage.Server().Misbehave("/file/", {.delay = std::chrono::milliseconds(1000)});

    RunWorker();
    // With no old file, the download starts at once. 时钟2 holds 1000 while it runs, and nothing is
    // opened yet.
    EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, "时钟2", platform::PropValue), 1000);
    EXPECT_EQ(state::DatabaseLoaded.load(), 0);
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "广告位1", platform::PropValue), "首条广告");

    ASSERT_TRUE(test::DownloadStage::WaitUntilIdle());
    EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, "时钟2", platform::PropValue), 0);
    EXPECT_EQ(state::DatabaseLoaded.load(), 1);
    EXPECT_EQ(platform::DbReadText(1), "新英雄");
}

// The link is resolved before the old file goes: when it does not resolve to a download of sj.edb,
// the old database stays and is opened.
TEST_F(NoticeWorkerTest, AFailedResolutionKeepsAndOpensTheOldDatabase) {
    struct Case {
        const char* what;
        Text shareCode;
        Text accessCode;
    };
    const Case cases[] = {
        {"wrong access code", "Db7xQ", "9999"},
        {"share of another file", "Wr0ng", "1111"},
        {"no share code in the notice", "", "4821"},
    };
    // Each case starts again from an old database with x.ini at version 1, the database closed and
    // a fresh box recorder, so the checks see only this run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_note.shareCode = c.shareCode;
        m_note.accessCode = c.accessCode;
        Publish();
        PlaceOldDatabase("1");
        platform::DbClose();
        state::DatabaseLoaded = 0;
        test::MessageBoxRecorder boxes;
        boxes.Answer("数据库更新", platform::MessageBoxYes);

        RunWorker();

        EXPECT_THAT(boxes.Boxes(), testing::ElementsAre(UpdateOffered, UpdateFailed));
        EXPECT_EQ(state::DatabaseLoaded.load(), 1);
        EXPECT_EQ(platform::DbReadText(1), "旧英雄");
        EXPECT_EQ(platform::ReadIniText(platform::PathText(ProgramFile("x.ini")), "gg", "g"), "1");
        EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, "时钟2", platform::PropValue), 0);
        EXPECT_EQ(DownloadRequests(), 0);
        // The other share's file is never written to the program's directory.
        EXPECT_FALSE(fs::exists(ProgramFile("heroes.edb")));
    }
}

// The old database cannot be removed: the update stops there. Nothing is downloaded or opened in
// this run, x.ini keeps its version for the next start, and the advertisements are still filled.
TEST_F(NoticeWorkerTest, AnOldDatabaseThatCannotBeRemovedStopsTheUpdate) {
    PlaceOldDatabase("1");
    const std::string oldDatabase = test::DownloadStage::ReadFile(ProgramFile("sj.edb"));
    m_boxes.Answer("数据库更新", platform::MessageBoxYes);
    {
        // The hold ends right after the worker, so the file and folder become removable again
        // before the checks and cleanup. GTEST_SKIP returns from the test, and the destructor
        // still runs.
        HeldFile held(ProgramFile("sj.edb"));
        if (!held.Held())
            GTEST_SKIP() << "no way to keep a file from being removed here";

        RunWorker();
    }

    EXPECT_THAT(m_boxes.Boxes(), testing::ElementsAre(UpdateOffered, RemovalFailed));
    EXPECT_EQ(state::DatabaseLoaded.load(), 0);
    EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, "时钟2", platform::PropValue), 0);
    EXPECT_EQ(DownloadRequests(), 0);
    EXPECT_EQ(test::DownloadStage::ReadFile(ProgramFile("sj.edb")), oldDatabase);
    EXPECT_EQ(platform::ReadIniText(platform::PathText(ProgramFile("x.ini")), "gg", "g"), "1");
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "广告位1", platform::PropValue), "首条广告");
}

// A download that fails after the old file was removed: nothing is recorded or opened, and the next
// start offers the update again.
TEST_F(NoticeWorkerTest, AFailedDatabaseDownloadRecordsNothing) {
    PlaceOldDatabase("1");
    m_boxes.Answer("数据库更新", platform::MessageBoxYes);
    // A 404 for the file makes the download fail after the old file was removed.
    m_stage.Server().Misbehave("/file/", {.status = 404});

    RunWorker();
    ASSERT_TRUE(test::DownloadStage::WaitUntilIdle());

    EXPECT_EQ(platform::ReadIniText(platform::PathText(ProgramFile("x.ini")), "gg", "g"), "1");
    EXPECT_EQ(state::DatabaseLoaded.load(), 0);
    EXPECT_EQ(platform::ReadPropertyInt(state::MainWindow, "时钟2", platform::PropValue), 0);
    // The failure is shown in the status label, not in a message box.
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "标签EX5", platform::PropValue),
              "下载失败,请重试!");
    EXPECT_FALSE(m_boxes.Shown("更新成功"));
}

// The new database arrives but does not open with the installation's password: the version stays
// unrecorded, and the next start offers the update again instead of refusing the hero page for good.
TEST_F(NoticeWorkerTest, ADownloadedDatabaseThatDoesNotOpenIsOfferedAgainAtTheNextStart) {
    PlaceOldDatabase("1");
    // The password changes after the new database was built with Password. The file therefore
    // arrives intact but does not open.
    m_stage.Program().SetSetting("DatabasePassword", "000001");
    m_boxes.Answer("数据库更新", platform::MessageBoxYes);

    RunWorker();
    ASSERT_TRUE(test::DownloadStage::WaitUntilIdle());
    EXPECT_EQ(test::DownloadStage::ReadFile(ProgramFile("sj.edb")), m_newDatabase);
    EXPECT_EQ(state::DatabaseLoaded.load(), 0);
    EXPECT_EQ(platform::ReadIniText(platform::PathText(ProgramFile("x.ini")), "gg", "g"), "1");

    // The second run declines. The third recorded box shows that the offer came again, because
    // x.ini still holds 1.
    m_boxes.Answer("数据库更新", 7);
    RunWorker();
    const test::RecordedBox notOpened{"打开数据库失败,请重启软件！", 64, "失败"};
    EXPECT_THAT(m_boxes.Boxes(), testing::ElementsAre(UpdateOffered, notOpened, UpdateOffered));
}

TEST_F(NoticeWorkerTest, ANoticeThatCannotBeFetchedStillOpensTheDatabase) {
    test::RefusingPort port;
    // The notice host points at a port where no connection succeeds, so the notice reads as empty.
    m_stage.Program().SetSetting("NoticeHost", "notice.localhost:" + std::to_string(port.Port()));
    PlaceOldDatabase("");

    RunWorker();

    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(state::DatabaseLoaded.load(), 1);
    // With no notice, the data version is 0, which is not above the local 0, so no update is
    // offered. The hero count and site stay empty, and the ad slot's placeholder is replaced by
    // the empty caption.
    EXPECT_EQ(state::HeroCount.load(), 0);
    EXPECT_EQ(state::OfficialSiteUrl.Get(), "");
    EXPECT_EQ(platform::ReadPropertyText(state::MainWindow, "广告位1", platform::PropValue), "");
}

} // namespace
