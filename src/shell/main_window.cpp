#include "shell/main_window.h"

#include "catalogue/hero_list.h"
#include "install/ui_previews.h"
#include "notice/notice_worker.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "platform/ui/threads.h"
#include "shell/game_directory.h"
#include "state/program_state.h"

namespace shell {

using platform::Text;

namespace {

const Text PageTabs = "英雄框架选择夹";
const Text PageMarker = "选择夹热点";

// The marker's top beside page 1, and where a refused page leaves it.
constexpr int MarkerAtHome = 115;
constexpr int MarkerAfterRefusal = 160;

constexpr int MessageStyleInformation = 64;
constexpr int WindowMinimised = 2;
constexpr int WmNcLButtonDown = 161;
constexpr int HtCaption = 2;

constexpr unsigned Rgb(unsigned red, unsigned green, unsigned blue) {
    return red | (green << 8) | (blue << 16);
}

int CurrentPage() {
    return platform::ReadPropertyInt(state::MainWindow, PageTabs, platform::PropValue);
}

void ShowPage(int page) {
    platform::WriteProperty(state::MainWindow, PageTabs, platform::PropValue, page);
}

void MoveMarker(int top) {
    platform::WriteProperty(state::MainWindow, PageMarker, platform::PropTop, top);
}

// A refusal sends the user back to page 1. Each keeps its own order of steps, not to be evened out:
// without the database the marker moves before the page turns, without the game directory after.
void RefuseWithoutDatabase() {
    MoveMarker(MarkerAfterRefusal);
    ShowPage(1);
    platform::ShowMessageBox("数据库尚未加载！", MessageStyleInformation, "提示");
}

void RefuseWithoutGameDirectory() {
    ShowPage(1);
    MoveMarker(MarkerAfterRefusal);
}

} // namespace

void OnMainWindowCreated() {
    SetupMainMenu();
    MoveMarker(MarkerAtHome);
    ReadGameDirectory();
    platform::StartThread(notice::NoticeThreadEntry);
}

void SetupMainMenu() {
    platform::exui_zhishuxing_MenuEx(state::MainMenu, MainMenuItemCallback, platform::Bytes(),
                                     Rgb(10, 10, 243), Rgb(242, 11, 153), 25, 0, 16, 16, 3, 3,
                                     platform::Bytes(), 0);
    platform::exui_charuxiangmu_MenuEx(state::MainMenu, 1, "官方网站");
    platform::exui_charuxiangmu_MenuEx(state::MainMenu, 2, "留言反馈");
}

void MainMenuItemCallback(int value) {
    OnMainMenuItem(value);
}

void OnMainMenuItem(int value) {
    if (value == 1)
        platform::OpenUrl(state::OfficialSiteUrl.Get());
    else if (value == 2)
        platform::LoadWindow(state::FeedbackWindow, true);
}

void OnExitButtonClicked() {
    platform::DestroyUnit(state::MainWindow);
}

void OnMinimizeButtonClicked() {
    platform::WriteWindowProperty(state::MainWindow, platform::PropWindowState, WindowMinimised);
}

void OnMenuButtonClicked() {
    platform::exui_danchu_MenuEx(state::MainMenu, 80, 0);
}

// The whole background picture acts as the title bar.
void OnBackgroundMouseDown() {
    platform::SendUnitMessage(state::MainWindow, WmNcLButtonDown, HtCaption, 0);
}

void OnLogoClicked() {
    platform::OpenUrl(state::OfficialSiteUrl.Get());
}

// The page is read anew for each test: a refusal turns back to page 1 on the way.
void OnMainTabChanged() {
    if (CurrentPage() == 1) {
        MoveMarker(MarkerAtHome);
        return;
    }
    if (CurrentPage() == 2) {
        if (state::DatabaseLoaded != 1) {
            RefuseWithoutDatabase();
        } else if (state::GameDirectory.Get().empty()) {
            RefuseWithoutGameDirectory();
            platform::ShowMessageBox("未获取到游戏目录,请手动选择!", MessageStyleInformation, "提示");
        } else {
            catalogue::FillHeroList();
        }
    }
    if (CurrentPage() == 3) {
        if (state::DatabaseLoaded != 1)
            RefuseWithoutDatabase();
        else if (state::GameDirectory.Get().empty())
            RefuseWithoutGameDirectory();
        else
            install::OnUiPageChanged();
    }
}

void OnWardListExpandTick() {}

void OnWardListCollapseTick() {}

void OnWardPanelHandleClicked() {}

} // namespace shell
