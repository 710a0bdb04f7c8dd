/*
 * Reads window templates from JSON. Each window gives its place, title and look, and lists its
 * controls with place, container, page, texts, pages, event handlers and look. Texts are converted
 * from UTF-8 to GBK as they are read. A malformed required entry rejects the whole window, while a
 * missing or invalid look entry only leaves its default. WindowTemplates parses every JSON file in
 * the templates resource folder once, on first use, and FindWindowTemplate returns a copy of the
 * first template with the given name.
 */
#include "platform/ui/kit_template.h"

#include "platform/text/charset.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>

namespace platform::kit {
namespace {

Text ToGbk(const QJsonValue& value) {
    return Utf8ToGbkText(value.toString().toStdString());
}

std::optional<QColor> ColourOf(const QJsonObject& object, const char* key) {
    if (!object.contains(key))
        return std::nullopt;
    // Takes any string QColor can parse; one it cannot parse counts as absent, so the control's
    // own default colour applies.
    QColor colour = QColor::fromString(object.value(key).toString());
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

bool ReadPair(const QJsonObject& object, const char* key, int& first, int& second) {
    QJsonArray pair = object.value(key).toArray();
    // A missing key gives an empty array, so the caller keeps its default.
    if (pair.size() != 2)
        return false;
    first = pair[0].toInt();
    second = pair[1].toInt();
    return true;
}

Look ReadLook(const QJsonObject& object) {
    Look look;
    look.background = ColourOf(object, "background");
    look.border = ColourOf(object, "border");
    look.text = ColourOf(object, "text_colour");
    look.hover = ColourOf(object, "hover");
    look.accent = ColourOf(object, "accent");
    look.radius = object.value("radius").toInt(0);
    look.fontSize = object.value("font_size").toInt(12);
    look.bold = object.value("bold").toBool(false);
    // The default align code 1 maps through AlignmentOf to left and vertically centred.
    look.align = object.value("align").toInt(1);
    look.multiline = object.value("multiline").toBool(false);
    look.tabsOnLeft = object.value("tab_side").toString() == "left";
    int x = 0, y = 0;
    if (ReadPair(object, "tab_origin", x, y))
        look.tabOrigin = QPoint(x, y);
    if (ReadPair(object, "tab_size", x, y))
        look.tabSize = QSize(x, y);
    if (ReadPair(object, "cell", x, y))
        look.cell = QSize(x, y);
    look.spacing = object.value("spacing").toInt(0);
    return look;
}

bool ReadPlace(const QJsonValue& value, Place& place) {
    QJsonArray numbers = value.toArray();
    // Exactly four numbers are required; any other count fails.
    if (numbers.size() != 4)
        return false;
    place = {numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt()};
    return true;
}

bool ReadEvents(const QJsonObject& object, std::map<int, Text>& events) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isNumber = false;
        int event = it.key().toInt(&isNumber);
        // Event keys must be integer strings and handlers must be strings; one bad entry rejects
        // the whole control, not only that event.
        if (!isNumber || !it.value().isString())
            return false;
        events[event] = ToGbk(it.value());
    }
    return true;
}

std::optional<ControlTemplate> ReadControl(const QJsonObject& object) {
    ControlTemplate control;
    control.name = ToGbk(object.value("name"));
    control.type = object.value("type").toString();
    // A control needs a name and a type; every other entry may be absent.
    if (control.name.empty() || control.type.isEmpty())
        return std::nullopt;
    control.container = ToGbk(object.value("container"));
    control.page = object.value("page").toInt(0);
    // Invisible controls (timers, the ZIP control) have no place.
    if (object.contains("place") && !ReadPlace(object.value("place"), control.place))
        return std::nullopt;
    control.text = ToGbk(object.value("text"));
    control.picture = object.value("picture").toString();
    for (const QJsonValue& page : object.value("pages").toArray())
        control.pages.push_back(ToGbk(page));
    if (!ReadEvents(object.value("events").toObject(), control.events))
        return std::nullopt;
    control.look = ReadLook(object.value("look").toObject());
    return control;
}

} // namespace

std::optional<WindowTemplate> ParseWindowTemplate(const QByteArray& json) {
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QJsonObject root = document.object();

    WindowTemplate window;
    window.name = ToGbk(root.value("window"));
    // The window name and a four-number place are the only required root entries.
    if (window.name.empty() || !ReadPlace(root.value("place"), window.place))
        return std::nullopt;
    window.title = ToGbk(root.value("title"));
    window.frameless = root.value("frameless").toBool(false);
    window.createdRoutine = ToGbk(root.value("created"));
    window.look = ReadLook(root.value("look").toObject());

    // Names are unique within a window, and a container comes before what it holds.
    std::set<Text> names;
    for (const QJsonValue& value : root.value("controls").toArray()) {
        auto control = ReadControl(value.toObject());
        // A container must already be listed, so a control that names itself or a later control as
        // its container fails and rejects the window.
        if (!control || names.count(control->name) ||
            (!control->container.empty() && !names.count(control->container)))
            return std::nullopt;
        names.insert(control->name);
        window.controls.push_back(std::move(*control));
    }
    return window;
}

const std::vector<WindowTemplate>& WindowTemplates() {
    // A function-local static, built once on the first call; the language makes that first
    // initialisation thread-safe.
    static const std::vector<WindowTemplate> templates = [] {
        std::vector<WindowTemplate> read;
        QDirIterator files(":/templates", {"*.json"}, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            // Files that cannot be opened or fail to parse are skipped silently.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            if (auto parsed = ParseWindowTemplate(file.readAll()))
                read.push_back(std::move(*parsed));
        }
        return read;
    }();
    return templates;
}

std::optional<WindowTemplate> FindWindowTemplate(const Text& window) {
    for (const WindowTemplate& candidate : WindowTemplates())
        if (candidate.name == window)
            return candidate;
    return std::nullopt;
}

} // namespace platform::kit
