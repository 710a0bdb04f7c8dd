#include "catalogue/weekly_free.h"

#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "platform/net/http_fetch.h"
#include "platform/storage/files.h"
#include "platform/storage/settings.h"
#include "platform/ui/kit.h"
#include "state/program_state.h"
#include "web/js_unescape.h"
#include "web/text_extract.h"

#include <vector>

namespace catalogue {

namespace {

using state::MainWindow;

constexpr int NameCell = 1;
constexpr int IconCell = 2;

// The script lists each hero as ..."name":"<name>"... and ..."full":"<key>.png"...
const Text NameStart = "name\":\"";
const Text NameEnd = "\"";
const Text KeyStart = "full\":\"";
const Text KeyEnd = ".png";

void AppendStripTemplate() {
    platform::exui_charuyuansu_IconboxEx(MainWindow, WeeklyFreeList, platform::IconCellText, 0, 0, 50, 50,
                                         false, 3, {}, 0);
    platform::exui_charuyuansu_IconboxEx(MainWindow, WeeklyFreeList, platform::IconCellPicture, 0, 0, 50, 50,
                                         false, 1);
}

} // namespace

Text WeeklyFreeScriptUrl() {
    return "http://" + platform::Setting("GameSiteHost") + "/biz/hero/free.js?v=54";
}

void FillWeeklyFreeHeroes() {
    // Fetched on the UI thread when the hero page opens: a site that does not answer may hold the
    // windows only for the short time-out.
    const Text script = platform::BytesToText(
        platform::HttpReadFile(WeeklyFreeScriptUrl(), platform::UiThreadOverallTimeout));
    std::vector<Text> names;
    std::vector<Text> keys;
    web::CollectAllBetween(script, NameStart, NameEnd, names);
    web::CollectAllBetween(script, KeyStart, KeyEnd, keys);

    platform::exui_chuangjian_GroupphotoEx(state::WeeklyFreeIconImages);
    platform::exui_shanchuquanbu_IconboxEx(MainWindow, WeeklyFreeList);
    AppendStripTemplate();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int item = platform::exui_jiaruxiangmu_IconboxEx(MainWindow, WeeklyFreeList, true);
        platform::exui_zhiwenben_IconboxEx(MainWindow, WeeklyFreeList, item, NameCell,
                                           web::JsUnescape(names[i]), true);
        // A script with fewer keys than names: the heroes without one show their names alone.
        if (i >= keys.size())
            continue;
        const int index = platform::exui_zairuweitucongzijieji_GroupphotoEx(
            state::WeeklyFreeIconImages, platform::ReadPictureFile(HeroIconPath(keys[i])));
        platform::exui_zhishuzhi_IconboxEx(
            MainWindow, WeeklyFreeList, item, IconCell,
            platform::exui_quweitujubing_GroupphotoEx(state::WeeklyFreeIconImages, index), true);
    }
    platform::exui_shuaxin_IconboxEx(MainWindow, WeeklyFreeList);
}

} // namespace catalogue
