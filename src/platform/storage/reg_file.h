#pragma once

// Wine's registry files (system.reg, user.reg): a key per "[path] time" line, its values below it
// as "name"=data lines. Strings carry the file format's escapes; names of keys and values are
// compared ignoring case, as Windows compares them.

#include "platform/text/text.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <map>

namespace platform::registry {

struct RegistryValue {
    int type = 0; // REG_SZ 1, REG_EXPAND_SZ 2, REG_BINARY 3, REG_DWORD 4, REG_MULTI_SZ 7, ...
    Bytes data;   // as the wide functions give it: texts in UTF-16LE with their terminating zero
};

struct RegistryKey {
    bool exists = false;
    std::map<QString, RegistryValue> values; // by case-folded name; "" is the default value
};

// The key at `path` (its names below the file's root) in the file. A key exists when the file
// lists it or a key below it. A file that cannot be read holds no key.
RegistryKey ReadRegistryKey(const std::filesystem::path& file, const QStringList& path);

// The text of a quoted string of the file, its escapes resolved; `text` starts after the opening
// quote and `end` is set just past the closing one.
QString UnescapeRegistryString(const QString& text, int& end);

} // namespace platform::registry
