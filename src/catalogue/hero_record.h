#pragma once

// The fields of a hero record of the hero database that the hero page reads. Picture fields hold
// paths relative to the game directory that begin with a backslash.

namespace catalogue {

inline constexpr int HeroNameField = 1;
// The stem of the hero's icon file.
inline constexpr int HeroKeyField = 2;
inline constexpr int SkinCountField = 3;
// Skin k (1 to 5): its share link in field 3 + k, its large picture in field 13 + k, its thumbnail
// in field 18 + k.
inline constexpr int SkinLinkBeforeFirst = 3;
inline constexpr int LargePictureBeforeFirst = 13;
inline constexpr int ThumbnailBeforeFirst = 18;
// The number of the skin last applied; 0 for none.
inline constexpr int AppliedSkinField = 24;
// Fields 25 to 34 are the category flags (see hero_search.h).

} // namespace catalogue
