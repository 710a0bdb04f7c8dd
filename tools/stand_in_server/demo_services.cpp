#include "demo_services.h"

#include "demo_pictures.h"
#include "hero_description.h"
#include "platform/text/charset.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace demo {
namespace {

// Written with an escaped dot, unlike the plain "stats.localhost" that Settings passes to Url.
const char* const StatisticsHost = R"(stats\.localhost)";
// A skin pack of the demo, some 13 KB, takes about four seconds.
constexpr std::size_t SlowBytesPerSecond = 3 * 1024;

// Codes that stay the same from run to run, so that a link written down once keeps its code.
std::uint32_t Fnv1a(const std::string& text) {
    // A 32-bit FNV-1a over the bytes. The multiply wraps modulo 2^32, so equal names always give
    // equal codes.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

std::string ShareCode(const std::string& fileName) {
    char code[16];
    // "d" plus eight hex digits is nine characters and the terminating NUL, well inside the
    // 16-byte buffer.
    std::snprintf(code, sizeof code, "d%08x", static_cast<unsigned>(Fnv1a(fileName)));
    return code;
}

std::string AccessCode(const std::string& fileName) {
    // The "access:" prefix makes this hash differ from the share code's. 1000 plus a remainder
    // below 9000 always gives four digits, 1000 to 9999.
    return std::to_string(1000 + Fnv1a("access:" + fileName) % 9000);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives an empty string rather than an error.
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Numbered from 1, so the first ad is /ads/1.jpg; Start builds the notice's picture addresses with
// the same numbering.
std::string AdPath(std::size_t n) {
    return "/ads/" + std::to_string(n) + ".jpg";
}

std::string PreviewPath(std::size_t n) {
    return "/ui/" + std::to_string(n) + ".jpg";
}

} // namespace

DemoServices::DemoServices(DemoContent content, const std::filesystem::path& sharesFolder,
                           std::filesystem::path database, std::string password)
    : m_content(std::move(content)), m_sharesFolder(sharesFolder), m_database(std::move(database)),
      m_password(std::move(password)) {
    // Only regular files become shares, in the order the directory iterator lists them.
    for (const auto& entry : std::filesystem::directory_iterator(sharesFolder)) {
        const std::string name = entry.path().filename().string();
        // The database of an earlier start is made anew once the address is known.
        if (entry.is_regular_file() && name != m_content.databaseShare)
            m_shares.push_back({ShareCode(name), AccessCode(name), name, ReadFile(entry.path()), false});
    }

    m_server.Add(m_notice);
    m_server.Add(m_disk);
    m_server.Add(m_board);
    m_server.Add(m_pictures);
    m_server.Add(m_gameSite);
    AddStatisticsPage();
    std::vector<std::pair<std::string, std::string>> freeHeroes;
    for (const FreeHero& hero : m_content.freeHeroes)
        freeHeroes.push_back({hero.name, hero.key});
    m_gameSite.SetScript(test::StandInGameSite::WeeklyFreeScript(freeHeroes));
    for (const test::Share& share : m_shares)
        m_disk.AddShare(share);
    for (std::size_t i = 0; i < m_content.pictureAds.size(); ++i)
        m_pictures.AddPicture(AdPath(i + 1), DrawPicture(m_content.pictureAds[i]));
    for (std::size_t i = 0; i < m_content.uiPreviews.size(); ++i)
        m_pictures.AddPicture(PreviewPath(i + 1), DrawPicture(m_content.uiPreviews[i]));
}

void DemoServices::Start(int port) {
    m_server.Start(port);
    // Runs after the server starts, since the database's share links and the notice name the
    // disk's address.
    PublishDatabase();
    // A copy, so m_content.note keeps none of this run's values.
    test::NoticeNote note = m_content.note;
    note.heroCount = std::to_string(m_heroCount);
    note.shareCode = ShareCode(m_content.databaseShare);
    note.accessCode = AccessCode(m_content.databaseShare);
    for (std::size_t i = 0; i < note.pictureAddresses.size(); ++i)
        note.pictureAddresses[i] = PictureUrl(AdPath(i + 1));
    m_notice.SetDocument(test::EscapedNotice(note, m_disk.Host()));
}

const test::Share& DemoServices::ShareOf(const std::string& fileName) const {
    const auto share = std::find_if(m_shares.begin(), m_shares.end(),
                                    [&](const test::Share& s) { return s.fileName == fileName; });
    if (share == m_shares.end())
        throw std::runtime_error(m_sharesFolder.string() + " holds no " + fileName);
    return *share;
}

std::string DemoServices::ShareLinkFor(const std::string& text) const {
    const std::string prefix = "share:";
    if (text.rfind(prefix, 0) != 0)
        return text;
    // A "share:" naming the database file itself throws here, since its share is only added after
    // the description has been read.
    const test::Share& share = ShareOf(text.substr(prefix.size()));
    // The disk gives its link as GBK; the description receives it as UTF-8.
    return platform::GbkToUtf8(m_disk.ShareLink(share.shareCode, share.accessCode));
}

std::string DemoServices::FilePathOf(const std::string& fileName) const {
    return test::StandInCloudDisk::FilePath(ShareOf(fileName).shareCode);
}

void DemoServices::ServeSlowly(const std::string& fileName) {
    // Throws through ShareOf for a name the folder does not hold.
    m_server.Misbehave(FilePathOf(fileName), {.bytesPerSecond = SlowBytesPerSecond});
}

void DemoServices::PublishDatabase() {
    std::string error;
    const auto description = edb::ReadDescription(
        m_database, error, [this](const std::string& text) { return ShareLinkFor(text); });
    const std::filesystem::path file = m_sharesFolder / m_content.databaseShare;
    // Either failure throws with the description's path and the error text left by whichever step
    // failed.
    if (!description ||
        !platform::BuildRecordDatabase(file, m_password, description->fields, description->records, &error))
        throw std::runtime_error(m_database.string() + ": " + error);
    m_heroCount = description->records.size();
    const std::string& name = m_content.databaseShare;
    // The share holds the bytes just written, with codes from the same hash, so the shareCode and
    // accessCode that Start puts in the notice match it.
    m_shares.push_back({ShareCode(name), AccessCode(name), name, ReadFile(file), false});
    m_disk.AddShare(m_shares.back());
}

void DemoServices::Stop() {
    m_server.Stop();
}

std::vector<Setting> DemoServices::Settings() const {
    std::vector<Setting> settings = {
        {"NoticeHost", m_notice.Host()},
        {"NoticeId", m_notice.NoteId()},
        {"CloudDiskHost", m_disk.Host()},
        {"GameSiteHost", m_gameSite.Host()},
        {"MessageBoardHost", m_board.Host()},
        {"StatisticsPageUrl", m_server.Url("/", "stats.localhost")},
    };
    // Keys run from UiPreviewUrl1, matching the /ui/N.jpg paths the constructor registered.
    for (std::size_t i = 0; i < m_content.uiPreviews.size(); ++i)
        settings.push_back({"UiPreviewUrl" + std::to_string(i + 1), PictureUrl(PreviewPath(i + 1))});
    return settings;
}

std::vector<std::pair<std::string, std::string>> DemoServices::ShareLinks() const {
    std::vector<std::pair<std::string, std::string>> links;
    for (const test::Share& share : m_shares)
        links.push_back(
            {share.fileName, platform::GbkToUtf8(m_disk.ShareLink(share.shareCode, share.accessCode))});
    return links;
}

void DemoServices::AddStatisticsPage() {
    // Reads m_content.statisticsPage through the captured this on each request to "/" of the
    // statistics host.
    m_server.Get(StatisticsHost, "/", [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(m_content.statisticsPage, "text/html; charset=utf-8");
    });
}

} // namespace demo
