#pragma once

// The values that the system leaves to whoever installs it, read from settings.ini in the program's
// directory (section [settings]) with built-in defaults: NoticeHost, NoticeId, CloudDiskHost,
// DatabasePassword, GameSiteHost, MessageBoardHost, StatisticsPageUrl, UiPreviewUrl1 to UiPreviewUrl7.

#include "platform/text/text.h"

namespace platform {

Text Setting(const Text& name);

} // namespace platform
