#pragma once

// A fresh program directory in the temporary folder for one test: settings.ini, x.ini and sj.edb go
// there. It becomes the program's directory while the object lives and is deleted afterwards. Its
// settings.ini points every outside party at a closed loopback port until a test sets its own.

#include "platform/text/text.h"

#include <filesystem>

namespace test {

class TemporaryProgramDirectory {
  public:
    TemporaryProgramDirectory();
    ~TemporaryProgramDirectory();
    TemporaryProgramDirectory(const TemporaryProgramDirectory&) = delete;
    TemporaryProgramDirectory& operator=(const TemporaryProgramDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // Writes name=value into the [settings] section of settings.ini (GBK texts).
    void SetSetting(const platform::Text& name, const platform::Text& value) const;

  private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

} // namespace test
