#pragma once

// Wine's registry files (system.reg, user.reg): a key per "[path] time" line, its values below it
// as "name"=data lines. Strings carry the file format's escapes; names of keys and values are
// compared ignoring case, as Windows compares them.

#include "platform/text/text.h"

#include <QString>
#include <QStringList>
#include <filesystem>
#include <map>
#include <vector>

namespace platform::registry {

struct RegistryValue {
    int type = 0; // REG_SZ 1, REG_EXPAND_SZ 2, REG_BINARY 3, REG_DWORD 4, REG_MULTI_SZ 7, ...
    Bytes data;   // as the wide functions give it: texts in UTF-16LE with their terminating zero
};

struct RegistryKey {
    bool exists = false;
    std::map<QString, RegistryValue> values; // by case-folded name; "" is the default value
};

// The first of `paths` (each a key's names below the file's root) that exists in the file, read in
// one pass; a key exists when the file lists it or a key below it. None of them exists when the
// file cannot be read. Key lines are compared as bytes where the file spells them in plain ASCII,
// and only the lines of the keys asked for are converted to text.
RegistryKey ReadRegistryKey(const std::filesystem::path& file, const std::vector<QStringList>& paths);

// The text of a quoted string of the file, its escapes resolved; `text` starts after the opening
// quote and `end` is set just past the closing one.
QString UnescapeRegistryString(const QString& text, int& end);

} // namespace platform::registry
