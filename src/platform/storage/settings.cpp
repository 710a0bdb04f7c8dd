/*
 * Looks up a named setting in the [settings] section of settings.ini in the program's directory,
 * falling back to a built-in table when the file gives nothing usable. Host settings are cut down
 * to their host before that check, so an address written with a scheme or trailing slash still
 * yields host[:port].
 */
#include "platform/storage/settings.h"

#include "platform/storage/ini.h"
#include "platform/storage/program_directory.h"

#include <map>

namespace platform {
namespace {

// Addresses under .invalid reach nothing: an installation names its services in settings.ini.
const std::map<Text, Text>& Defaults() {
    static const std::map<Text, Text> defaults = {
        {"NoticeHost", "notice.example.invalid"},
        {"NoticeId", "00000000000000000000000000000000"},
        {"CloudDiskHost", "disk.example.invalid"},
        {"DatabasePassword", "000000"},
        {"GameSiteHost", "game.example.invalid"},
        {"MessageBoardHost", "board.example.invalid"},
        {"StatisticsPageUrl", "http://stats.example.invalid/"},
        {"UiPreviewUrl1", "http://pictures.example.invalid/ui1.jpg"},
        {"UiPreviewUrl2", "http://pictures.example.invalid/ui2.jpg"},
        {"UiPreviewUrl3", "http://pictures.example.invalid/ui3.jpg"},
        {"UiPreviewUrl4", "http://pictures.example.invalid/ui4.jpg"},
        {"UiPreviewUrl5", "http://pictures.example.invalid/ui5.jpg"},
        {"UiPreviewUrl6", "http://pictures.example.invalid/ui6.jpg"},
        {"UiPreviewUrl7", "http://pictures.example.invalid/ui7.jpg"},
    };
    return defaults;
}

bool IsHostSetting(const Text& name) {
    return name.ends_with("Host");
}

Text HostOf(Text address) {
    // At most one scheme is removed, thanks to the break.
    for (const Text scheme : {"http://", "https://"}) {
        if (FindText(address, scheme, 1, true) == 1) {
            address.erase(0, scheme.size());
            break;
        }
    }
    // Every trailing slash goes, so "host:8080//" becomes "host:8080".
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

} // namespace

Text Setting(const Text& name) {
    Text value = ReadIniText(ProgramDirectory() + "\\settings.ini", "settings", name);
    if (IsHostSetting(name))
        value = HostOf(value);
    if (!value.empty())
        return value;
    auto found = Defaults().find(name);
    // A name with no default reads as empty text.
    return found == Defaults().end() ? Text() : found->second;
}

} // namespace platform
