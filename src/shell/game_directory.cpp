#include "shell/game_directory.h"

#include "platform/storage/files.h"
#include "platform/ui/controls.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialogs.h"
#include "state/program_state.h"
#include "state/registry_reader.h"

namespace shell {

using platform::Text;

namespace {

const Text GameKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tencent\\LOL\\";
const Text Launcher = "\\TCLS\\Client.exe";
const Text DirectoryBox = "编辑框EX1";

} // namespace

void ReadGameDirectory() {
    state::GameDirectory = state::Registry->ReadRegistryText(GameKey, "InstallPath");
    platform::WriteProperty(state::MainWindow, DirectoryBox, platform::PropValue, state::GameDirectory.Get());
}

void ChooseGameDirectory() {
    const Text dir = platform::BrowseForFolder("选择英雄联盟");
    if (platform::FileExists(dir + Launcher)) {
        platform::WriteProperty(state::MainWindow, DirectoryBox, platform::PropValue, dir);
        state::GameDirectory = dir;
    } else {
        platform::ShowMessageBox("请选择英雄联盟游戏目录!", 64, "游戏目录错误 ");
    }
}

void LaunchGame() {
    // The launcher's path is one argument, never a command line: a directory with spaces or shell
    // characters in its name cannot start anything else.
    platform::RunProgram(state::GameDirectory.Get() + Launcher);
}

} // namespace shell
