#pragma once

// Window templates: the data a window is built from (resources/templates/*.json, compiled in).
// Names and texts arrive as GBK texts, as the program addresses and reads them.
//
// A template is a UTF-8 JSON object:
//   "window": name, "title": text, "place": [left, top, width, height], "frameless": bool,
//   "created": routine run once the window is shown, "look": {...},
//   "controls": [ { "name", "type" (the kit type), "container" (a control named before; absent =
//     the window), "page" (of a tab control container, from 1; absent = every page), "place",
//     "text" (default text), "picture" (resource path under resources/, e.g. "pictures/logo.png"),
//     "pages" (a tab control's page titles), "events": {"<event number>": routine}, "look": {...} } ]
// A look may give "background", "border", "text_colour", "hover", "accent" ("#rrggbb" or
// "#aarrggbb"), "radius", "font_size" (pixels), "bold", "align" (the kit's code 0 to 8), "multiline"
// (edit boxes), "tab_side" ("left" or the top), "tab_origin", "tab_size" (tab headers) and "cell",
// "spacing" (icon list items). Controls are stacked in template order, later ones on top.

#include "platform/text/text.h"

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace platform::kit {

struct Place {
    int left = 0, top = 0, width = 0, height = 0;
};

// How a control is painted; every field is optional in the template.
struct Look {
    std::optional<QColor> background;
    std::optional<QColor> border;
    std::optional<QColor> text;
    std::optional<QColor> hover;
    std::optional<QColor> accent;
    int radius = 0;
    int fontSize = 12;
    bool bold = false;
    int align = 1; // the kit's alignment code: horizontal = code / 3, vertical = code % 3
    bool multiline = false;
    // Tab controls: where the page headers stand.
    bool tabsOnLeft = false;
    QPoint tabOrigin;
    QSize tabSize{96, 28};
    // Icon lists: the item cell and the gap between cells.
    QSize cell{64, 64};
    int spacing = 0;
};

struct ControlTemplate {
    Text name;
    QString type;   // the kit type: LabelEx, ButtonEx, ...
    Text container; // empty: the window itself
    int page = 0;   // page of a tab control container, from 1; 0 = every page
    Place place;
    Text text;                  // the default text
    QString picture;            // resource path of the default picture, empty = none
    std::vector<Text> pages;    // a tab control's page titles
    std::map<int, Text> events; // event number -> routine name
    Look look;
};

struct WindowTemplate {
    Text name;
    Text title;
    Place place;
    bool frameless = false;
    Text createdRoutine; // runs once the window has been built and shown
    Look look;
    std::vector<ControlTemplate> controls; // containers before what they hold; later ones on top
};

// The compiled-in templates that are well formed, read once: the first call reads them all, and a
// call while another thread reads them waits for it.
const std::vector<WindowTemplate>& WindowTemplates();

// The template of the window of that name, or nothing when no template names it or it is malformed.
std::optional<WindowTemplate> FindWindowTemplate(const Text& window);

// The template file read on its own (also for templates outside the compiled-in set).
std::optional<WindowTemplate> ParseWindowTemplate(const QByteArray& json);

} // namespace platform::kit
