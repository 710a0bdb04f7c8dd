#pragma once

// The game directory: read from the game publisher's registry key when the main window has been
// created, replaced by a folder the user chooses that holds the game's launcher; and the start
// button that runs the launcher.

namespace shell {

// GameDirectory := the registry's InstallPath, shown in 编辑框EX1 even when empty.
void ReadGameDirectory();

// Handler of 按钮EX2 "选择游戏目录".
void ChooseGameDirectory();

// Handler of 启动游戏按钮.
void LaunchGame();

} // namespace shell
