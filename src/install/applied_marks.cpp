#include "install/applied_marks.h"

#include "catalogue/hero_list.h"
#include "catalogue/hero_page_controls.h"
#include "platform/ui/kit.h"
#include "state/program_state.h"

namespace install {

namespace {

using state::MainWindow;

// The mark goes into cell 2, whatever cell 2 is by then: each hero pick appends a thumbnail cell to
// the template and each apply a mark cell, so cell 2 is the first mark cell when the run's first
// apply comes before its second hero pick, and the second thumbnail cell otherwise.
constexpr int SkinMarkCell = 2;

} // namespace

void MarkAppliedSkin(int skin) {
    platform::exui_charuyuansu_IconboxEx(MainWindow, catalogue::SkinList, platform::IconCellPicture, 33, 3,
                                         40, 20);
    platform::exui_zhishuzhi_IconboxEx(MainWindow, catalogue::SkinList, skin, SkinMarkCell,
                                       state::AppliedMarkBitmap, true);
    platform::exui_zhixuanzhong_IconboxEx(MainWindow, catalogue::SkinList, skin);
    platform::exui_shuaxin_IconboxEx(MainWindow, catalogue::SkinList);
}

void MarkAppliedHero(int item) {
    const int index = platform::exui_zairuweitucongzijieji_GroupphotoEx(state::HeroIconImages,
                                                                        catalogue::AppliedMarkPicture());
    state::LastHeroIconBitmap = platform::exui_quweitujubing_GroupphotoEx(state::HeroIconImages, index);
    platform::exui_zhishuzhi_IconboxEx(MainWindow, catalogue::HeroList, item, catalogue::AppliedMarkCell,
                                       state::LastHeroIconBitmap, false);
}

} // namespace install
