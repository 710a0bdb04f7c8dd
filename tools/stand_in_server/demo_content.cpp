/*
 * Turns the demo's JSON description into DemoContent and the hero database's description into skin
 * packs. ReadJsonObject loads a file whose top level must be an object, and ArrayOf, Picture and
 * UiPack check each part as it is read. Each throws std::runtime_error on the first wrong entry,
 * so no half-filled result is returned. Notice texts go to GBK through Gbk, while names, captions
 * and the statistics page stay UTF-8.
 */
#include "demo_content.h"

#include "platform/text/charset.h"
#include "support/utf8_literal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <stdexcept>

namespace demo {
namespace {

// A missing or non-string value gives an empty string; QString::toStdString yields UTF-8.
std::string Utf8(const QJsonValue& value) {
    return value.toString().toStdString();
}

platform::Text Gbk(const QJsonValue& value) {
    return platform::Utf8ToGbkText(Utf8(value));
}

// A missing key reads as an empty array, so it fails unless size is zero; the count must match
// exactly, not merely reach size.
QJsonArray ArrayOf(const QJsonObject& object, const char* key, qsizetype size) {
    QJsonArray array = object.value(key).toArray();
    if (array.size() != size)
        throw std::runtime_error(std::string("\"") + key + "\" must list " + std::to_string(size) +
                                 " entries");
    return array;
}

// A width or height left out reads as 0 and is rejected below, as is a colour name QColor cannot
// parse; the link is optional and stays empty when absent.
PictureRecipe Picture(const QJsonObject& object) {
    PictureRecipe definition{object.value("width").toInt(), object.value("height").toInt(),
                             Utf8(object.value("caption")), QColor(object.value("colour").toString()),
                             platform::Utf8ToGbkText(Utf8(object.value("link")))};
    if (definition.width <= 0 || definition.height <= 0 || !definition.colour.isValid())
        throw std::runtime_error("a picture needs a width, a height and a colour such as \"#1e5799\"");
    return definition;
}

Pack UiPack(const QJsonObject& object) {
    Pack pack{Utf8(object.value("file")), {}};
    for (const QJsonValue& texture : object.value("textures").toArray())
        pack.textures.push_back({Utf8(texture.toObject().value("name")), Picture(texture.toObject())});
    if (pack.file.empty() || pack.textures.empty() ||
        std::any_of(pack.textures.begin(), pack.textures.end(),
                    [](const Texture& t) { return t.name.empty(); }))
        throw std::runtime_error("an interface pack needs a file and named textures");
    return pack;
}

QJsonObject ReadJsonObject(const std::filesystem::path& file) {
    QFile input(QString::fromStdString(file.string()));
    if (!input.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.string());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    if (!document.isObject())
        throw std::runtime_error(file.string() + ": " + error.errorString().toStdString());
    return document.object();
}

// A skin's texture: its hero's name and the skin's number on a colour of the skin's own.
Texture SkinTexture(const std::string& heroName, const std::string& heroKey, int record, int skin) {
    // The hue is taken modulo 360 so it stays on the colour wheel: record 1, skin 2 gives (47 +
    // 142) % 360 = 189. Saturation and value are fixed, the picture is 480 by 270, and it has no
    // link.
    const QColor colour = QColor::fromHsv((record * 47 + skin * 71) % 360, 170, 190);
    return {heroKey + "_skin" + std::to_string(skin) + ".jpg",
            {480, 270, heroName + test::Utf8(u8" 皮肤") + std::to_string(skin), colour, {}}};
}

} // namespace

// Reads the parts in file order, so the first invalid entry stops the read with its message. The
// text-ad, picture-ad, preview and pack arrays must hold exactly 8, 4, 7 and 7 entries, while
// freeHeroes may hold any number, none included, and is not checked.
DemoContent ReadDemoContent(const std::filesystem::path& file) {
    const QJsonObject root = ReadJsonObject(file);
    const QJsonObject notice = root.value("notice").toObject();

    DemoContent content;
    content.note.programVersion = Gbk(notice.value("programVersion"));
    content.note.officialSite = Gbk(notice.value("officialSite"));
    content.note.dataVersion = Gbk(notice.value("dataVersion"));
    content.note.updatePrompt = Gbk(notice.value("updatePrompt"));
    content.databaseShare = Utf8(notice.value("databaseShare"));
    const QJsonArray textAds = ArrayOf(notice, "textAds", 8);
    for (qsizetype i = 0; i < textAds.size(); ++i) {
        content.note.adCaptions[i] = Gbk(textAds[i].toObject().value("caption"));
        content.note.adLinks[i] = Gbk(textAds[i].toObject().value("link"));
    }
    const QJsonArray pictureAds = ArrayOf(notice, "pictureAds", 4);
    for (qsizetype i = 0; i < pictureAds.size(); ++i) {
        content.pictureAds.push_back(Picture(pictureAds[i].toObject()));
        // The link is copied to the same index, so pictureAds[i] and note.pictureLinks[i] describe
        // the same advertisement.
        content.note.pictureLinks[i] = content.pictureAds.back().link;
    }
    for (const QJsonValue& preview : ArrayOf(root, "uiPreviews", 7))
        content.uiPreviews.push_back(Picture(preview.toObject()));
    content.statisticsPage = Utf8(root.value("statisticsPage"));
    for (const QJsonValue& hero : root.value("freeHeroes").toArray())
        content.freeHeroes.push_back(
            {Utf8(hero.toObject().value("name")), Utf8(hero.toObject().value("key"))});
    for (const QJsonValue& pack : ArrayOf(root, "uiPacks", 7))
        content.uiPacks.push_back(UiPack(pack.toObject()));
    return content;
}

// Record r (from 0) is passed as number r + 1; field "1" is the hero's name and "2" its key, and
// skins 1 to 5 read fields "4" to "8". A file without "records" yields no packs.
std::vector<Pack> ReadSkinPacks(const std::filesystem::path& heroes) {
    const std::string sharePrefix = "share:";
    std::vector<Pack> packs;
    const QJsonArray records = ReadJsonObject(heroes).value("records").toArray();
    for (qsizetype r = 0; r < records.size(); ++r) {
        const QJsonObject hero = records[r].toObject();
        for (int skin = 1; skin <= 5; ++skin) {
            const std::string link = Utf8(hero.value(QString::number(3 + skin)));
            // Only links starting with "share:" make a pack, and an empty link is skipped; the
            // pack's file is the rest of the text, so "share:a.zip" gives a.zip.
            if (link.rfind(sharePrefix, 0) != 0)
                continue;
            packs.push_back(
                {link.substr(sharePrefix.size()),
                 {SkinTexture(Utf8(hero.value("1")), Utf8(hero.value("2")), static_cast<int>(r) + 1, skin)}});
        }
    }
    return packs;
}

} // namespace demo
