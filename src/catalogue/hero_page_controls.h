#pragma once

// The hero page's controls in the main window, by the names the window template gives them.

#include "platform/text/text.h"

namespace catalogue {

using platform::Text;

inline const Text HeroList = "英雄图标框";
inline const Text SearchBox = "搜索英雄编辑框";
inline const Text WeeklyFreeList = "周免英雄图标框";

// The sliding skin panel and what it holds.
inline const Text SkinPanel = "英雄皮肤底部框架";
inline const Text SkinList = "英雄小图图片列表框";
inline const Text SkinPicture = "图片框EX2";
inline const Text PickedHeroLabel = "标签EX1";
inline const Text SlideInTimer = "英雄皮肤列表展开";
inline const Text SlideOutTimer = "英雄皮肤列表收起";

} // namespace catalogue
