#include "support/skin_stage.h"

#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "downloads/pack_list.h"
#include "install/apply_skin.h"
#include "platform/storage/files.h"
#include "platform/ui/controls.h"
#include "state/program_state.h"
#include "support/download_stage.h"
#include "support/main_window_controls.h"
#include "support/qt_runtime.h"
#include "support/ui_session.h"

namespace test {

namespace {

// Every share this stage makes takes this one access code, and the link that ShareSkin returns
// carries it.
const std::string AccessCode = "2468";

} // namespace

SkinStage::SkinStage() {
    m_page.Program().SetSetting("CloudDiskHost", m_disk.Host());
    std::filesystem::create_directories(GameFolder());
    install::RegisterSkinRoutines();
}

platform::Text SkinStage::ShareSkin(const std::string& shareCode, const std::string& fileName,
                                    const std::string& bytes) {
    m_disk.AddShare(
        {.shareCode = shareCode, .accessCode = AccessCode, .fileName = fileName, .fileBytes = bytes});
    return m_disk.ShareLink(shareCode, AccessCode);
}

platform::RecordValues SkinStage::Hero(const platform::Text& name, const platform::Text& key,
                                       const std::vector<platform::Text>& links) {
    // The hero is made with the link count; each link then goes into field 3 + k, so two links
    // land in fields 4 and 5.
    platform::RecordValues hero = HeroPageStage::Hero(name, key, static_cast<double>(links.size()));
    for (std::size_t k = 1; k <= links.size(); ++k)
        hero[3 + static_cast<int>(k)] = links[k - 1];
    return hero;
}

std::filesystem::path SkinStage::GameFolder() const {
    return m_page.GameDirectory() / "Game";
}

std::filesystem::path SkinStage::InGameFolder(const std::string& fileName) const {
    return GameFolder() / std::filesystem::u8path(fileName);
}

std::string SkinStage::PackList() const {
    return DownloadStage::ReadFile(GameFolder() / "ClientZips.txt");
}

void SkinStage::ClickHero(int item) {
    platform::RaiseEvent(state::MainWindow, catalogue::HeroList, 1, {item});
}

void SkinStage::ClickWeeklyHero(int item) {
    platform::RaiseEvent(state::MainWindow, catalogue::WeeklyFreeList, 1, {item});
}

void SkinStage::ClickSkin(int item) {
    platform::RaiseEvent(state::MainWindow, catalogue::SkinList, 1, {item});
}

void SkinStage::ClickApply() {
    platform::RaiseEvent(state::MainWindow, "按钮EX1", 0);
}

bool SkinStage::HeroMarked(int item) {
    // The mark cell's value is read as a bitmap colour; an invalid colour means the item has no
    // mark.
    const int mark =
        IconList(state::MainWindow, catalogue::HeroList)->CellValue(item, catalogue::AppliedMarkCell);
    return BitmapColour(mark).isValid();
}

platform::Text SkinStage::Listed(const platform::Text& name) {
    // The base list, CRLF, then the name.
    return downloads::BasePackList + "\r\n" + name;
}

int SkinStage::Requests(const std::string& prefix) {
    int count = 0;
    // rfind at position 0 is a prefix test, so an empty prefix counts every recorded request.
    for (const RecordedRequest& request : m_page.Server().Requests())
        count += request.target.rfind(prefix, 0) == 0;
    return count;
}

// Waits up to 30 seconds for 按钮EX1 to take clicks again; && waits for the downloader only when
// that succeeded.
bool SkinStage::WaitForApplyEnd() {
    return PumpUntil([] { return Disabled("按钮EX1") == 0; }, std::chrono::seconds(30)) &&
           ProgramDownloader::WaitUntilIdle();
}

} // namespace test
