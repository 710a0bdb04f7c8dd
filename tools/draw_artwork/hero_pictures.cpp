/*
 * Reads the hero records of a database description and writes each hero's pictures into a game
 * folder at the paths those records name. `DrawHeroPictures` walks the records in order and uses
 * each record's position as both the emblem and the source of its hue. `Save` turns a record's
 * backslash path into a file under the game folder, creating folders as needed. The first picture
 * that cannot be written stops the whole run with `error` set, and files written before it stay on
 * disk.
 */
#include "hero_pictures.h"

#include "artwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace artwork {
namespace {

// The record field that holds the hero's skin count.
constexpr int SkinCountField = 3;
// The cap matches the five large-picture fields (14 to 18) and the five thumbnail fields (19 to
// 23).
constexpr int MostSkins = 5;

// A path of the record, relative to the game folder and beginning with a backslash.
bool Save(const QImage& image, const QString& gameFolder, QString relativePath, QString& error) {
    // `relativePath` is a copy, so it can be rewritten here; for example "\Air\x.png" becomes
    // "Air/x.png" and is joined to the game folder.
    const QString path = QDir(gameFolder).filePath(relativePath.replace('\\', '/').mid(1));
    QDir().mkpath(QFileInfo(path).path());
    const bool jpeg = path.endsWith(".jpg", Qt::CaseInsensitive);
    // The format follows the suffix: JPEG drops the alpha channel and saves at quality 90, and any
    // other suffix keeps ARGB.
    if (image.convertToFormat(jpeg ? QImage::Format_RGB32 : QImage::Format_ARGB32).save(path, nullptr, 90))
        return true;
    error = "cannot write " + path;
    return false;
}

} // namespace

bool DrawHeroPictures(const QString& description, const QString& gameFolder, const QStringList& withoutIcon,
                      QString& error) {
    QFile file(description);
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read " + description;
        return false;
    }
    // A file that is not valid JSON, or has no "records" array, gives an empty list, so the call
    // returns true with nothing drawn.
    const QJsonArray records = QJsonDocument::fromJson(file.readAll()).object().value("records").toArray();
    for (int i = 0; i < records.size(); ++i) {
        const QJsonObject hero = records[i].toObject();
        const QString name = hero.value("1").toString();
        const QString key = hero.value("2").toString();
        // Hues a golden angle apart keep neighbours apart.
        const int hue = (i * 137) % 360;
        if (!withoutIcon.contains(key) &&
            !Save(HeroIcon(hue, i), gameFolder, "\\Air\\assets\\images\\champions\\" + key + "_Square_0.png",
                  error))
            return false;
        // A missing or non-numeric count reads as 0, so that hero gets no skin pictures; a count
        // above five is cut to five.
        const int skins = std::min(hero.value(QString::number(SkinCountField)).toInt(), MostSkins);
        for (int k = 1; k <= skins; ++k) {
            // Skin k takes its large picture path from field 13+k and its thumbnail path from
            // field 18+k; an empty path skips that one picture.
            const QString large = hero.value(QString::number(13 + k)).toString();
            const QString thumbnail = hero.value(QString::number(18 + k)).toString();
            if ((!large.isEmpty() && !Save(SkinSplash(name, hue, i, k), gameFolder, large, error)) ||
                (!thumbnail.isEmpty() && !Save(SkinThumbnail(hue, i, k), gameFolder, thumbnail, error)))
                return false;
        }
    }
    return true;
}

} // namespace artwork
