#pragma once

// The main window's handlers: its creation, the chrome (drag, minimise, exit, logo), the pop-up
// menu, and the gate that lets the hero page and the interface page open only with the database
// loaded and the game directory known (the hero page then fills its hero list).

namespace shell {

void OnMainWindowCreated();

void SetupMainMenu();
// The routine the menu calls with the chosen item's value.
void MainMenuItemCallback(int value);
// 1 "官方网站" opens the official website, 2 "留言反馈" the feedback window (modal).
void OnMainMenuItem(int value);

void OnExitButtonClicked();
void OnMinimizeButtonClicked();
void OnMenuButtonClicked();
void OnBackgroundMouseDown();
void OnLogoClicked();
void OnMainTabChanged();

// The ward panel was never finished: its timers and handle do nothing.
void OnWardListExpandTick();
void OnWardListCollapseTick();
void OnWardPanelHandleClicked();

} // namespace shell
