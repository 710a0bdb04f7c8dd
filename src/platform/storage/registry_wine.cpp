#include "platform/storage/files.h"
#include "platform/storage/reg_file.h"
#include "platform/storage/registry.h"
#include "platform/text/charset.h"

#include <QString>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace platform {
namespace {

using registry::RegistryKey;

constexpr int Success = 0;
constexpr int NotFound = 2;
constexpr int AccessDenied = 5;
constexpr int InvalidHandle = 6;
constexpr int MoreData = 234;

std::mutex g_mutex;
std::map<int, RegistryKey> g_openKeys;
int g_nextKey = 0x100;

QStringList Names(const Text& subkey) {
    return QString::fromStdString(GbkToUtf8(subkey)).split('\\', Qt::SkipEmptyParts);
}

RegistryKey Lookup(RegistryRoot root, const Text& subkey) {
    std::filesystem::path prefix = WinePrefixFolder();
    if (prefix.empty())
        return {};
    QStringList names = Names(subkey);
    switch (root) {
    case RegistryRoot::LocalMachine: {
        // A 32-bit program sees HKLM\Software through the 32-bit view; a 32-bit prefix has no such
        // view, and there the plain key is the one.
        std::vector<QStringList> choices;
        if (!names.isEmpty() && names[0].compare("Software", Qt::CaseInsensitive) == 0 &&
            (names.size() < 2 || names[1].compare("Wow6432Node", Qt::CaseInsensitive) != 0)) {
            QStringList view = names;
            view.insert(1, "Wow6432Node");
            choices.push_back(view);
        }
        choices.push_back(names);
        return registry::ReadRegistryKey(prefix / "system.reg", choices);
    }
    case RegistryRoot::CurrentUser:
        return registry::ReadRegistryKey(prefix / "user.reg", {names});
    case RegistryRoot::ClassesRoot:
        return registry::ReadRegistryKey(prefix / "system.reg", {QStringList{"Software", "Classes"} + names});
    default:
        // HKEY_USERS and HKEY_CURRENT_CONFIG are not kept in the prefix's two files.
        return {};
    }
}

int Open(RegistryRoot root, const Text& subkey, int& key, int missing) {
    RegistryKey found = Lookup(root, subkey);
    if (!found.exists)
        return missing;
    std::lock_guard lock(g_mutex);
    key = g_nextKey++;
    g_openKeys[key] = std::move(found);
    return Success;
}

bool IsText(int type) {
    return type == 1 || type == 2 || type == 7;
}

// What the ANSI function gives: texts in the ANSI code page (GBK), their zeros kept.
Bytes AnsiData(const registry::RegistryValue& value) {
    if (!IsText(value.type))
        return value.data;
    std::u16string units(value.data.size() / 2, u'\0');
    std::memcpy(units.data(), value.data.data(), units.size() * 2);
    return WideToMultiByte(CodePageGbk, units.data(), units.size(), false);
}

} // namespace

int RegOpenKeyA(RegistryRoot root, const Text& subkey, int& key) {
    return Open(root, subkey, key, NotFound);
}

int RegCreateKeyA(RegistryRoot root, const Text& subkey, int& key) {
    // An existing key opens; a new one would have to be written into the prefix's files under the
    // feet of a running wineserver, so it is refused.
    return Open(root, subkey, key, AccessDenied);
}

int RegQueryValueExA(int key, const Text& name, int& type, Bytes* data, int& size) {
    std::lock_guard lock(g_mutex);
    auto open = g_openKeys.find(key);
    if (open == g_openKeys.end())
        return InvalidHandle;
    auto value = open->second.values.find(QString::fromStdString(GbkToUtf8(name)).toCaseFolded());
    if (value == open->second.values.end())
        return NotFound;
    Bytes ansi = AnsiData(value->second);
    type = value->second.type;
    int length = static_cast<int>(ansi.size());
    if (!data) {
        size = length;
        return Success;
    }
    if (size < length) {
        size = length;
        return MoreData;
    }
    if (static_cast<int>(data->size()) < length)
        data->resize(length);
    std::memcpy(data->data(), ansi.data(), ansi.size());
    size = length;
    return Success;
}

int RegCloseKey(int key) {
    std::lock_guard lock(g_mutex);
    return g_openKeys.erase(key) ? Success : InvalidHandle;
}

} // namespace platform
