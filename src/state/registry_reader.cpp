/*
 * Reads registry values from a key path held in one text. OpenRegistryKey splits the path at its
 * first backslash, maps the left part to a predefined root through RootNames, and opens or creates
 * the subkey. ReadRegistryValue queries once for the size and again into a buffer of that size,
 * closing the key afterwards. Every failure yields key 0 or empty data rather than an error.
 */
#include "state/registry_reader.h"

#include <array>

namespace state {

using platform::Bytes;
using platform::RegistryRoot;
using platform::Text;

namespace {

struct RootName {
    const char* name;
    RegistryRoot root;
    bool ignoreCase;
};

// Only HKEY_CURRENT_CONFIG is matched without regard to case; any other spelling opens nothing.
constexpr std::array<RootName, 5> RootNames = {{
    {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot, false},
    {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser, false},
    {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine, false},
    {"HKEY_USERS", RegistryRoot::Users, false},
    {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig, true},
}};

} // namespace

std::optional<RegistryRoot> RegistryRootNamed(const Text& name) {
    for (const RootName& root : RootNames) {
        const bool same =
            root.ignoreCase ? platform::ToLower(name) == platform::ToLower(root.name) : name == root.name;
        if (same)
            return root.root;
    }
    return std::nullopt;
}

int RegistryReader::OpenRegistryKey(const Text& path, bool create) const {
    const int pos = platform::FindText(path, "\\");
    // pos is used as a 1-based position: for "HKEY_LOCAL_MACHINE\SOFTWARE\..." it is 19, the left
    // 18 characters name the root, and the right length−19 characters, after the backslash, form
    // the subkey.
    const std::optional<RegistryRoot> root = RegistryRootNamed(platform::LeftText(path, pos - 1));
    if (!root)
        return 0;
    const Text subkey = platform::RightText(path, platform::TextLength(path) - pos);
    int key = 0;
    const int result =
        create ? platform::RegCreateKeyA(*root, subkey, key) : platform::RegOpenKeyA(*root, subkey, key);
    return result == 0 ? key : 0;
}

Bytes RegistryReader::ReadRegistryValue(const Text& path, const Text& name, int& type) const {
    const int key = OpenRegistryKey(path, false);
    if (key == 0)
        return Bytes();
    int size = 0;
    // The first query passes no buffer and only learns the size; its result is ignored, and the
    // second query's result decides.
    platform::RegQueryValueExA(key, name, type, nullptr, size);
    Bytes buffer(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    const int result = platform::RegQueryValueExA(key, name, type, &buffer, size);
    platform::RegCloseKey(key);
    return result == 0 ? buffer : Bytes();
}

Text RegistryReader::ReadRegistryText(const Text& path, const Text& name) const {
    int type = platform::RegistryTypeText;
    return platform::BytesToText(ReadRegistryValue(path, name, type));
}

} // namespace state
