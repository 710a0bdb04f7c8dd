#include "catalogue/hero_selection.h"

#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "catalogue/hero_record.h"
#include "catalogue/skin_panel.h"
#include "platform/storage/files.h"
#include "platform/storage/record_db.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "state/program_state.h"

#include <algorithm>
#include <cmath>

namespace catalogue {

namespace {

using state::MainWindow;

// A weekly-free pick leaves an open panel here while it rebuilds the skin list.
constexpr int HeldOpenLeft = 174;

// A picture path of a record: relative to the game directory, beginning with a backslash. An empty
// field names the game directory itself, which reads as no picture.
platform::Bytes PictureFile(int record, int field) {
    return platform::ReadPictureFile(state::GameDirectory.Get() + platform::DbReadTextOf(record, field));
}

void ShowLargePicture(int record, int skin) {
    platform::WriteProperty(MainWindow, SkinPicture, platform::PropPicture,
                            PictureFile(record, LargePictureBeforeFirst + skin));
}

// The first record, from 1 to HeroCount, whose name holds `caption`; 0 when none does. An empty
// caption names no hero.
int RecordNamed(const Text& caption) {
    const int count = state::HeroCount;
    for (int r = 1; r <= count; ++r) {
        const Text name = platform::DbReadTextOf(r, HeroNameField);
        if (platform::FindTextReverse(name, caption, 0, false) != -1)
            return r;
    }
    return 0;
}

} // namespace

int SkinCountOf(int record) {
    const double count = std::trunc(platform::DbReadNumberOf(record, SkinCountField));
    // A count above five would read the applied-skin number and the category flags as picture paths.
    return static_cast<int>(std::clamp(count, 0.0, static_cast<double>(MostSkins)));
}

void ShowSkinsOfRecord(int record) {
    platform::exui_chuangjian_GroupphotoEx(state::SkinThumbnailImages);
    platform::exui_shanchuquanbu_IconboxEx(MainWindow, SkinList);
    // The kit keeps the template when the items go: cell 1 is the one appended by the run's first pick.
    platform::exui_charuyuansu_IconboxEx(MainWindow, SkinList, platform::IconCellPicture, 3, 3, 70, 120);
    platform::WriteProperty(MainWindow, PickedHeroLabel, platform::PropValue,
                            platform::DbReadTextOf(record, HeroNameField));
    const int skins = SkinCountOf(record);
    for (int k = 1; k <= skins; ++k) {
        const platform::Bytes thumbnail = PictureFile(record, ThumbnailBeforeFirst + k);
        const int item = platform::exui_jiaruxiangmu_IconboxEx(MainWindow, SkinList, true);
        const int index =
            platform::exui_zairuweitucongzijieji_GroupphotoEx(state::SkinThumbnailImages, thumbnail);
        platform::exui_zhishuzhi_IconboxEx(
            MainWindow, SkinList, item, ThumbnailCell,
            platform::exui_quweitujubing_GroupphotoEx(state::SkinThumbnailImages, index), true);
    }
    platform::exui_shuaxin_IconboxEx(MainWindow, SkinList);
}

void OnHeroClicked(int item) {
    state::PickedFromWeeklyList = 0;
    platform::exui_zhixuanzhong_IconboxEx(MainWindow, HeroList, item);
    StartSkinPanelSlideIn();
    const int record = RecordOfHeroItem(item);
    ShowLargePicture(record, 1);
    state::PickedHeroItem = item;
    ShowSkinsOfRecord(record);
}

void OnWeeklyFreeHeroClicked(int item) {
    const int record = RecordNamed(platform::exui_quwenben_IconboxEx(MainWindow, WeeklyFreeList, item, 1));
    if (record != 0) {
        state::PickedFromWeeklyList = 1;
        if (SkinPanelLeft() > SkinPanelInBound)
            StartSkinPanelSlideIn();
        else
            SetSkinPanelLeft(HeldOpenLeft);
        state::WeeklyPickedRecord = record;
        ShowLargePicture(record, 1);
        state::PickedHeroItem = item;
        ShowSkinsOfRecord(record);
    }
    if (SkinPanelLeft() <= SkinPanelInBound)
        SetSkinPanelLeft(SkinPanelOpenLeft);
}

void OnSkinClicked(int item) {
    const int record = state::PickedFromWeeklyList == 1 ? state::WeeklyPickedRecord.load()
                                                        : RecordOfHeroItem(state::PickedHeroItem);
    // The hero list was filled anew since the pick and no longer has the picked item.
    if (record < 1)
        return;
    platform::exui_zhixuanzhong_IconboxEx(MainWindow, SkinList, item);
    ShowLargePicture(record, item);
    state::PickedSkin = item;
}

} // namespace catalogue
