/*
 * Creates an empty Wine prefix folder under the temporary directory and points WINEPREFIX at it
 * for the object's life. It also writes registry files there for the program to read. The
 * destructor restores the earlier WINEPREFIX value, or unsets it, and then deletes the folder.
 * Nested prefixes therefore leave the variable as it was only when they are destroyed in reverse
 * order of creation.
 */
#include "support/wine_prefix.h"

#include "platform/text/charset.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace test {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

WinePrefix::WinePrefix() {
    // The process id plus a counter keeps names apart between test processes and within one
    // process, e.g. wardrobe-wine-4242-1 and then wardrobe-wine-4242-2.
    static std::atomic<int> count{0};
    m_path = std::filesystem::temp_directory_path() /
             ("wardrobe-wine-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    // Clears anything left under the same name, so the prefix starts empty.
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
    if (const char* previous = std::getenv("WINEPREFIX"))
        m_previous = previous;
    ::setenv("WINEPREFIX", m_path.c_str(), 1);
}

WinePrefix::~WinePrefix() {
    if (m_previous)
        ::setenv("WINEPREFIX", m_previous->c_str(), 1);
    else
        ::unsetenv("WINEPREFIX");
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void WinePrefix::WriteSystemRegistry(const std::string& body) const {
    WriteFile(m_path / "system.reg",
              "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n" + body);
}

void WinePrefix::WriteUserRegistry(const std::string& body) const {
    WriteFile(m_path / "user.reg",
              "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n" + body);
}

void WinePrefix::SetGameDirectory(const platform::Text& directory) const {
    WriteSystemRegistry("[Software\\\\Wow6432Node\\\\Tencent\\\\LOL] 1700000000\n\"InstallPath\"=" +
                        RegistryString(directory) + "\n");
}

std::string WinePrefix::RegistryString(const platform::Text& text) {
    // Converts to UTF-16 so that each non-ASCII character becomes one escape of its code unit;
    // e.g. the GBK pair D6 D0 becomes \x4e2d.
    const std::u16string units = platform::MultiByteToWide(platform::CodePageGbk, text.data(), text.size());
    std::string quoted = "\"";
    for (const char16_t unit : units) {
        // Backslash and quote get a leading backslash, so C:\Game is written as "C:\\Game".
        if (unit == u'\\' || unit == u'"') {
            quoted += '\\';
            quoted += static_cast<char>(unit);
        } else if (unit < 0x80) {
            quoted += static_cast<char>(unit);
        } else {
            // Eight bytes hold the six-character escape and its terminator, since a char16_t never
            // needs more than four hex digits.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%04x", static_cast<unsigned>(unit));
            quoted += escape;
        }
    }
    return quoted + "\"";
}

} // namespace test
