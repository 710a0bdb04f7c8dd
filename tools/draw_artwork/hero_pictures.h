#pragma once

// The pictures a game folder holds for the heroes of a hero database description (the JSON that
// edb_builder reads): each hero's icon Air\assets\images\champions\<key>_Square_0.png, and for each
// of its skins the large picture (fields 14 to 18) and the thumbnail (fields 19 to 23) at the paths
// the record names. Heroes whose key is listed in `withoutIcon` get no icon.

#include <QString>
#include <QStringList>

namespace artwork {

// False, with `error` set, when the description cannot be read or a picture cannot be written.
bool DrawHeroPictures(const QString& description, const QString& gameFolder, const QStringList& withoutIcon,
                      QString& error);

} // namespace artwork
