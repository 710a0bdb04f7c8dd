#pragma once

// The program's registry access. A key path is one text: a root name, a backslash and the subkey
// ("HKEY_LOCAL_MACHINE\SOFTWARE\Tencent\LOL\"). The reader keeps no state between calls.

#include "platform/storage/registry.h"
#include "platform/text/text.h"

#include <optional>

namespace state {

// The predefined key that a root name opens: HKEY_CURRENT_CONFIG in any letter case, the other four
// byte for byte; any other name (HKEY_PERFORMANCE_DATA among them) opens none.
std::optional<platform::RegistryRoot> RegistryRootNamed(const platform::Text& name);

class RegistryReader {
  public:
    // The key handle, 0 when the root name is unknown or the key cannot be opened or created.
    int OpenRegistryKey(const platform::Text& path, bool create) const;
    // The value's data, empty when the key or the value cannot be read; its registry type is written
    // to `type`.
    platform::Bytes ReadRegistryValue(const platform::Text& path, const platform::Text& name,
                                      int& type) const;
    // The value's data up to its first zero byte, empty when it cannot be read.
    platform::Text ReadRegistryText(const platform::Text& path, const platform::Text& name) const;
};

} // namespace state
