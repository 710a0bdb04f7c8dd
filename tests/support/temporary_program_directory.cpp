/*
 * Creates an empty program directory for one test, makes it the program's directory and seeds its
 * settings.ini so no outside party is reached. The destructor restores the previous directory and
 * deletes the new one.
 */
#include "support/temporary_program_directory.h"

#include "platform/storage/files.h"
#include "platform/storage/ini.h"
#include "platform/storage/program_directory.h"

#include <atomic>
#include <stdexcept>
#include <unistd.h>

namespace test {

TemporaryProgramDirectory::TemporaryProgramDirectory() : m_previous(platform::ProgramDirectoryPath()) {
    static std::atomic<int> count{0};
    m_path = std::filesystem::temp_directory_path() /
             ("wardrobe-program-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
    platform::SetProgramDirectory(m_path);
    // Every outside party points at loopback until a test names its stand-in: the built-in defaults
    // name .invalid hosts, whose look-up would leave this machine.
    for (const char* host : {"NoticeHost", "CloudDiskHost", "GameSiteHost", "MessageBoardHost"})
        SetSetting(host, "unused.localhost:1");
    SetSetting("StatisticsPageUrl", "about:blank");
    for (int n = 1; n <= 7; ++n)
        SetSetting("UiPreviewUrl" + std::to_string(n), "http://unused.localhost:1/ui.jpg");
}

TemporaryProgramDirectory::~TemporaryProgramDirectory() {
    platform::SetProgramDirectory(m_previous);
    std::error_code ignored;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

void TemporaryProgramDirectory::SetSetting(const platform::Text& name, const platform::Text& value) const {
    if (!platform::WriteIniText(platform::PathText(m_path) + "\\settings.ini", "settings", name, value))
        throw std::runtime_error("cannot write settings.ini");
}

} // namespace test
