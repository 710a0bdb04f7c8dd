/*
 * Refills the hero list with the heroes whose name matches the search box or whose category flag
 * is set. Both use the list's filling steps: BeginHeroListFilling empties the list,
 * WalkHeroRecords visits each record, AppendHeroItem adds a match, and a refresh redraws. Neither
 * adds the applied mark. The box's handlers clear it on focus and search on Enter. Category clicks
 * are ignored while the skin panel stands open.
 */
#include "catalogue/hero_search.h"

#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "catalogue/hero_record.h"
#include "catalogue/skin_panel.h"
#include "platform/storage/record_db.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "state/program_state.h"

#include <cmath>

namespace catalogue {

namespace {

using state::MainWindow;

constexpr int EnterKey = 13;
constexpr int FocusGained = 2;
// 0x00BBGGRR: a light blue.
constexpr int TypingColour = 0xFF8080;
constexpr double FlagTolerance = 0.0000001;

void SetSearchText(const Text& text) {
    platform::WriteProperty(MainWindow, SearchBox, platform::PropValue, text);
}

} // namespace

void SearchHeroes() {
    const Text wanted = platform::ReadPropertyText(MainWindow, SearchBox, platform::PropValue);
    // The placeholder still standing, or an empty box, means nothing was typed, so the list is
    // left untouched.
    if (wanted == SearchPlaceholder || wanted.empty()) {
        SetSearchText("");
        platform::exui_zujianzhijiaodian_kuozhanjiekou(platform::UnitWindowHandle(MainWindow, SearchBox),
                                                       true);
        return;
    }
    BeginHeroListFilling();
    int found = 0;
    WalkHeroRecords([&](int record) {
        const Text name = platform::DbReadTextOf(record, HeroNameField);
        if (platform::FindTextReverse(name, wanted, 0, false) != -1) {
            AppendHeroItem(record, name);
            ++found;
        }
    });
    platform::exui_shuaxin_IconboxEx(MainWindow, HeroList);
    if (found == 0) {
        platform::ShowMessageBox("未找到你输入的关键字", 0, "错误！");
        // With no match the list is left empty, so it is rebuilt as the full list with its applied
        // marks and the weekly strip.
        platform::DbFirstRecord();
        FillHeroList();
    }
}

void FilterHeroesByCategory(int field) {
    FocusHeroList();
    BeginHeroListFilling();
    WalkHeroRecords([field](int record) {
        // A flag counts as set only near 1: 0.99999995 passes, while 0.99 or 2 does not.
        if (std::fabs(platform::DbReadNumberOf(record, field) - 1) <= FlagTolerance)
            AppendHeroItem(record, platform::DbReadTextOf(record, HeroNameField));
    });
    platform::exui_shuaxin_IconboxEx(MainWindow, HeroList);
}

void OnSearchButtonClicked() {
    SearchHeroes();
}

void OnSearchBoxKey(int key) {
    if (key == EnterKey)
        SearchHeroes();
}

void OnSearchBoxFocus(int focus) {
    if (focus != FocusGained)
        return;
    SetSearchText("");
    platform::WriteProperty(MainWindow, SearchBox, platform::PropEditColour, TypingColour);
}

void OnCategoryClicked(int field) {
    if (SkinPanelLeft() == SkinPanelOpenLeft)
        return;
    FilterHeroesByCategory(field);
}

} // namespace catalogue
