#pragma once

// A Wine prefix in the temporary folder, named by WINEPREFIX while the object lives: the registry
// the program reads the game directory from. Its system.reg and user.reg are written by the test.

#include "platform/text/text.h"

#include <filesystem>
#include <optional>
#include <string>

namespace test {

class WinePrefix {
  public:
    WinePrefix();
    ~WinePrefix();
    WinePrefix(const WinePrefix&) = delete;
    WinePrefix& operator=(const WinePrefix&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The files' text below their header line; keys and values as Wine writes them.
    void WriteSystemRegistry(const std::string& body) const;
    void WriteUserRegistry(const std::string& body) const;
    // system.reg holding the game's InstallPath (a GBK text) in the 32-bit view, as the game's
    // installer leaves it on 64-bit Windows.
    void SetGameDirectory(const platform::Text& directory) const;

    // A GBK text as a quoted string of a registry file: backslash and quote escaped, every
    // character beyond ASCII as \x and its UTF-16 code unit.
    static std::string RegistryString(const platform::Text& text);

  private:
    std::filesystem::path m_path;
    std::optional<std::string> m_previous;
};

} // namespace test
