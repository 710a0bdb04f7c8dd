#include "catalogue/hero_list.h"

#include "catalogue/hero_page_controls.h"
#include "catalogue/hero_record.h"
#include "catalogue/weekly_free.h"
#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "platform/ui/kit.h"
#include "state/program_state.h"

namespace catalogue {

namespace {

using state::MainWindow;

// A hero counts as having an applied skin from 1 less this on.
constexpr double AppliedTolerance = 0.0000001;

constexpr unsigned Black = 0x000000;
constexpr unsigned White = 0xFFFFFF;
constexpr int TopCentre = 3;

// The list whose item template has been defined. The kit keeps a template when the items go, so it is
// defined once for each list control rather than grown by every filling; control handles are never
// reused in a run, so a list in a window made anew gets its own.
int g_templatedList = 0;

void DefineHeroItemTemplate() {
    const int list = platform::UnitWindowHandle(MainWindow, HeroList);
    if (list == g_templatedList)
        return;
    g_templatedList = list;
    platform::exui_charuyuansu_IconboxEx(MainWindow, HeroList, platform::IconCellText, 0, 95, 100, 20, false,
                                         TopCentre, ItemFontData(), Black);
    platform::exui_charuyuansu_IconboxEx(MainWindow, HeroList, platform::IconCellPicture, 10, 10, 80, 80,
                                         false, 1);
    platform::exui_charuyuansu_IconboxEx(MainWindow, HeroList, platform::IconCellText, 0, 10, 5, 1, false,
                                         TopCentre, ItemFontData(), White);
    platform::exui_charuyuansu_IconboxEx(MainWindow, HeroList, platform::IconCellPicture, 50, 10, 40, 20,
                                         false, 1);
}

// The mark is decoded once in a run and its handle kept: a skin list may still show it by that handle
// after the hero list has been filled again.
void LoadAppliedMark() {
    if (platform::exui_quweitujubing_GroupphotoEx(state::AppliedMarkImages, 1) == -1)
        platform::exui_zairuweitucongzijieji_GroupphotoEx(state::AppliedMarkImages, AppliedMarkPicture());
    state::AppliedMarkBitmap = platform::exui_quweitujubing_GroupphotoEx(state::AppliedMarkImages, 1);
}

// A picture added to the hero list's icons; its bitmap handle, -1 when the bytes are no picture.
int AddHeroPicture(const Bytes& picture) {
    const int index = platform::exui_zairuweitucongzijieji_GroupphotoEx(state::HeroIconImages, picture);
    const int bitmap = platform::exui_quweitujubing_GroupphotoEx(state::HeroIconImages, index);
    state::LastHeroIconBitmap = bitmap;
    return bitmap;
}

} // namespace

const Bytes& ItemFontData() {
    // The kit's data block (signature, tag, kind 9: a font), then eight fields split at "|": the face
    // in GBK and seven 32-bit little-endian numbers.
    static const Bytes font("\xFF\xD8\xFF\xE0\x00\x10"
                            "EX_UI-"
                            "\x09\x00\x00\x00"                 // kind: font description
                            "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA" // 微软雅黑
                            "|\x0C\x00\x00\x00"                // size 12
                            "|\x00\x00\x00\x00"                // style: regular
                            "|\xFE\x00\x00\x00"                // opacity 254
                            "|\x03\x00\x00\x00"                // anti-aliased with grid fitting
                            "|\x00\x00\x00\x00"                // effect parameter
                            "|\x00\x00\x00\x00"                // effect colour
                            "|\xFE\x00\x00\x00",               // effect opacity
                            59);
    return font;
}

Bytes AppliedMarkPicture() {
    return platform::PictureResource("applied_mark.png");
}

Text HeroIconPath(const Text& key) {
    return state::GameDirectory.Get() + "\\Air\\assets\\images\\champions\\" + key + "_Square_0.png";
}

void FocusHeroList() {
    platform::exui_zujianzhijiaodian_kuozhanjiekou(platform::UnitWindowHandle(MainWindow, HeroList), true);
}

int RecordOfHeroItem(int item) {
    return platform::ToInt(platform::exui_quwenben_IconboxEx(MainWindow, HeroList, item, RecordNumberCell));
}

void WalkHeroRecords(const std::function<void(int record)>& visit) {
    platform::DbFirstRecord();
    const int count = state::HeroCount;
    // Each pass reads its record in one step of the database, so that a worker moving the cursor
    // meanwhile cannot slip another record under it.
    for (int i = 1; i <= count; ++i)
        visit(platform::DbClampRecord(i));
    if (count >= 1)
        platform::DbGoTo(count + 1);
}

void BeginHeroListFilling() {
    platform::exui_chuangjian_GroupphotoEx(state::HeroIconImages);
    platform::exui_shanchuquanbu_IconboxEx(MainWindow, HeroList);
    DefineHeroItemTemplate();
}

int AppendHeroItem(int record, const Text& name) {
    const int item = platform::exui_jiaruxiangmu_IconboxEx(MainWindow, HeroList, true);
    platform::exui_zhiwenben_IconboxEx(MainWindow, HeroList, item, HeroNameCell, name, true);
    const Text key = platform::DbReadTextOf(record, HeroKeyField);
    const int icon = AddHeroPicture(platform::ReadPictureFile(HeroIconPath(key)));
    platform::exui_zhishuzhi_IconboxEx(MainWindow, HeroList, item, HeroIconCell, icon, true);
    platform::exui_zhiwenben_IconboxEx(MainWindow, HeroList, item, RecordNumberCell,
                                       platform::ToText(static_cast<long long>(record)), true);
    return item;
}

void FillHeroList() {
    FocusHeroList();
    BeginHeroListFilling();
    LoadAppliedMark();
    WalkHeroRecords([](int record) {
        const int item = AppendHeroItem(record, platform::DbReadTextOf(record, HeroNameField));
        if (platform::DbReadNumberOf(record, AppliedSkinField) - 1 >= -AppliedTolerance) {
            // Every marked item has a copy of the mark of its own.
            const int mark = AddHeroPicture(AppliedMarkPicture());
            platform::exui_zhishuzhi_IconboxEx(MainWindow, HeroList, item, AppliedMarkCell, mark, true);
        }
    });
    platform::exui_shuaxin_IconboxEx(MainWindow, HeroList);
    FillWeeklyFreeHeroes();
}

void OnAllHeroesClicked() {
    FillHeroList();
}

} // namespace catalogue
