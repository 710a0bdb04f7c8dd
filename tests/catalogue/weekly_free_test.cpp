/*
 * Tests filling the weekly free strip from a script that is fetched from the staged game site each
 * time. SetUp writes icons in three distinct colours for three hero keys. Items then reads each
 * strip item as its name from cell 1, followed by its icon's colour name from cell 2, or "-" when
 * the item has no icon. Each case sets a script, refills the strip and compares the items.
 */
#include "catalogue/hero_page_controls.h"
#include "catalogue/weekly_free.h"
#include "platform/ui/kit.h"
#include "support/hero_page_stage.h"
#include "support/qt_runtime.h"
#include "support/utf8_literal.h"

#include <gtest/gtest.h>

namespace {

using catalogue::WeeklyFreeList;
using platform::Text;
using test::HeroPageStage;
using test::Utf8;

const Text Main = "MainWindow";

class WeeklyFreeTest : public testing::Test {
  protected:
    void SetUp() override {
        // Distinct colours let Items tell which key's icon each item received.
        m_stage.WriteIcon("Qinglan", Qt::red);
        m_stage.WriteIcon("Chiyan", Qt::green);
        m_stage.WriteIcon("Tiebi", Qt::blue);
    }

    static platform::kit::KitIconbox* Strip() { return test::IconList(Main, WeeklyFreeList); }
    // Each item as its name, then the colour of its icon or "-" for none.
    static std::vector<std::string> Items() {
        std::vector<std::string> items;
        for (int item = 1; item <= Strip()->ItemCount(); ++item) {
            QColor icon = test::BitmapColour(Strip()->CellValue(item, 2));
            items.push_back(platform::exui_quwenben_IconboxEx(Main, WeeklyFreeList, item, 1) + " " +
                            (icon.isValid() ? icon.name().toStdString() : "-"));
        }
        return items;
    }

    HeroPageStage m_stage;
};

TEST_F(WeeklyFreeTest, TheStripShowsTheScriptsHeroesByNameAndIcon) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> items;
    };
    // Name and key markers are matched in any case. A zero byte or an empty name ends the list.
    // Names without a "full" key are still listed, without an icon, and an icon that is missing or
    // is a folder leaves only that item without an icon.
    const std::vector<Case> cases = {
        {"escaped names",
         test::StandInGameSite::WeeklyFreeScript(
             {{Utf8(u8"青岚剑客"), "Qinglan"}, {Utf8(u8"赤焰法师"), "Chiyan"}}),
         {"青岚剑客 #ff0000", "赤焰法师 #00ff00"}},
        {"markers in capitals",
         R"({"Name":"Tiebi","FULL":"Tiebi.png"},{"NAME":"Chiyan","Full":"Chiyan.png"})",
         {"Tiebi #0000ff", "Chiyan #00ff00"}},
        {"a zero byte ends the script",
         std::string(R"({"name":"Tiebi","full":"Tiebi.png"})") + '\0' +
             R"({"name":"Chiyan","full":"Chiyan.png"})",
         {"Tiebi #0000ff"}},
        {"an empty name ends the names",
         R"({"name":"Tiebi","full":"Tiebi.png"},{"name":"  ","full":"Chiyan.png"},{"name":"Qinglan","full":"Qinglan.png"})",
         {"Tiebi #0000ff"}},
        {"no names", R"({"title":"Tiebi","full":"Tiebi.png"})", {}},
        {"fewer keys than names",
         R"({"name":"Tiebi","full":"Tiebi.png"},{"name":"Chiyan"},{"name":"Qinglan"})",
         {"Tiebi #0000ff", "Chiyan -", "Qinglan -"}},
        {"an icon that is not there", R"({"name":"Zed","full":"Zed.png"})", {"Zed -"}},
        {"an icon that is a folder",
         R"({"name":"Zed","full":"Folder.png"},{"name":"Tiebi","full":"Tiebi.png"})",
         {"Zed -", "Tiebi #0000ff"}},
    };
    // A directory is made at the path where the icon for the key "Folder" would be read, so that
    // case finds a folder instead of a file.
    std::filesystem::create_directories(m_stage.GameDirectory() / "Air" / "assets" / "images" / "champions" /
                                        "Folder_Square_0.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_stage.GameSite().SetScript(c.script);
        // Each call rebuilds the strip, so the cases do not accumulate.
        catalogue::FillWeeklyFreeHeroes();
        EXPECT_EQ(Items(), c.items);
        // No item is picked out.
        EXPECT_EQ(Strip()->Selected(), 0);
    }
}

TEST_F(WeeklyFreeTest, TheScriptIsFetchedFromTheGameSiteEveryTime) {
    m_stage.GameSite().SetScript(R"({"name":"Tiebi","full":"Tiebi.png"})");
    catalogue::FillWeeklyFreeHeroes();
    catalogue::FillWeeklyFreeHeroes();
    const std::vector<test::RecordedRequest> requests = m_stage.Server().Requests();
    // Two fills make two requests; nothing is served from an earlier fetch.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    // The exact path and query string requested from the site.
    EXPECT_EQ(requests[0].target, "/biz/hero/free.js?v=54");
    EXPECT_EQ(requests[0].host, m_stage.GameSite().Host());
    EXPECT_EQ(Items(), (std::vector<std::string>{"Tiebi #0000ff"}));
    // The strip's content lives in its first two cells whatever the template has grown to.
    EXPECT_EQ(Strip()->CellCount(), 4);
}

TEST_F(WeeklyFreeTest, AFailedFetchEmptiesTheStrip) {
    m_stage.GameSite().SetScript(R"({"name":"Tiebi","full":"Tiebi.png"})");
    catalogue::FillWeeklyFreeHeroes();
    ASSERT_EQ(Strip()->ItemCount(), 1);

    // The site now drops the connection for this path, so the fill fails and the strip loses the
    // item it had.
    m_stage.Server().Misbehave("/biz/hero/free.js", {.resetConnection = true});
    catalogue::FillWeeklyFreeHeroes();
    EXPECT_EQ(Strip()->ItemCount(), 0);
}

// The fetch runs on the UI thread: a site that takes the connection and answers only after the short
// time-out of UI-thread requests leaves the strip empty rather than freezing the windows for it.
TEST_F(WeeklyFreeTest, ASiteThatDoesNotAnswerInTimeLeavesTheStripEmpty) {
    m_stage.GameSite().SetScript(R"({"name":"Tiebi","full":"Tiebi.png"})");
    // The answer is held back for 20 seconds, which is longer than the UI-thread time-out.
    m_stage.Server().Misbehave("/biz/hero/free.js", {.delay = std::chrono::seconds(20)});
    catalogue::FillWeeklyFreeHeroes();
    EXPECT_EQ(Strip()->ItemCount(), 0);
}

} // namespace
