#include "app/game_directory.h"

#include "app/program_state.h"
#include "app/registry_reader.h"
#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace app {

using platform::Text;

namespace {

const Text GameKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\";
const Text Launcher = "\\TCLS\\Client.exe";
const Text DirectoryBox = "编辑框EX1";

} // namespace

void ReadGameDirectory() {
    GameDirectory = Registry->ReadRegistryText(GameKey, "InstallPath");
    platform::WriteProperty(MainWindow, DirectoryBox, platform::PropValue, GameDirectory.Get());
}

void ChooseGameDirectory() {
    const Text dir = platform::BrowseForFolder("选择英雄联盟");
    if (platform::FileExists(dir + Launcher)) {
        platform::WriteProperty(MainWindow, DirectoryBox, platform::PropValue, dir);
        GameDirectory = dir;
    } else {
        platform::ShowMessageBox("请选择英雄联盟游戏目录!", 64, "游戏目录错误 ");
    }
}

void LaunchGame() {
    // The launcher's path is one argument, never a command line: a directory with spaces or shell
    // characters in its name cannot start anything else.
    platform::RunProgram(GameDirectory.Get() + Launcher);
}

} // namespace app
