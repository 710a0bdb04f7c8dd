#pragma once

// The week's free heroes in the strip 周免英雄图标框: fetched from the game site's script, each shown
// by its icon over its name. The name is what a pick in the strip looks the hero up by.

#include "platform/text/text.h"

namespace catalogue {

// "http://" + GameSiteHost + "/biz/hero/free.js?v=54".
platform::Text WeeklyFreeScriptUrl();

// Fetches the script on the calling (UI) thread and fills the strip anew; an unreadable script or one
// without names leaves it empty.
void FillWeeklyFreeHeroes();

} // namespace catalogue
