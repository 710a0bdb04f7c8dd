#pragma once

// The outside services' addresses and the database's password, which each installation sets in
// settings.ini in the program's directory (section [settings]) and which fall back to built-in
// defaults: NoticeHost, NoticeId, CloudDiskHost, DatabasePassword, GameSiteHost, MessageBoardHost,
// StatisticsPageUrl, UiPreviewUrl1 to UiPreviewUrl7. A host setting (a name ending in "Host") is
// host[:port]; written as an address, with "http://" or "https://" in front or a "/" behind, it gives
// the host it names, since the program adds the scheme and the path itself.

#include "platform/text/text.h"

namespace platform {

Text Setting(const Text& name);

} // namespace platform
