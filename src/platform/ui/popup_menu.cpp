/*
 * A popup menu that any thread fills and that opens on the UI thread. Its items, colours, margins,
 * font and item routine live in PopupMenu under its mutex. Showing the menu builds a fresh QMenu
 * from them, styled by a generated sheet, and keeps it in `open`, so that a later show, choice or
 * deletion closes it first. Choosing an item, with the mouse or through ChooseMenuItem, calls the
 * routine with the item's value.
 */
#include "platform/ui/kit.h"
#include "platform/ui/kit_font.h"
#include "platform/ui/kit_look.h"
#include "platform/ui/threads.h"

#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <mutex>
#include <utility>

namespace platform {

class PopupMenu {
  public:
    std::mutex mutex;
    std::vector<std::pair<int, Text>> items;
    // Called with the chosen item's value; when null, choosing an item does nothing.
    MenuItemRoutine routine = nullptr;
    unsigned firstColour = 0;  // the item under the mouse
    unsigned secondColour = 0; // the menu's edge
    int itemHeight = 25;
    int margins[4] = {16, 16, 3, 3}; // item text left and right, menu top and bottom
    Bytes font;
    QPointer<QMenu> open; // UI thread only
};

namespace {

constexpr int DefaultItemHeight = 25;

// Colours arrive as BGR numbers and are converted by kit::FromBgr. With the default margins {16,
// 16, 3, 3}, each item's text gets 16px of padding on both sides and the menu 3px above and below.
// The background and text colours are fixed.
QString StyleSheet(const PopupMenu& menu) {
    QColor hover = kit::FromBgr(menu.firstColour);
    QColor edge = kit::FromBgr(menu.secondColour);
    return QString(
               "QMenu { background: #1B1E2E; color: #E8E6F0; border: 1px solid %1; padding: %2px 0 %3px 0; }"
               " QMenu::item { height: %4px; padding: 0 %5px 0 %6px; }"
               " QMenu::item:selected { background: %7; color: white; }")
        .arg(edge.name())
        .arg(menu.margins[2])
        .arg(menu.margins[3])
        .arg(menu.itemHeight)
        .arg(menu.margins[1])
        .arg(menu.margins[0])
        .arg(hover.name());
}

void CloseOpenMenu(PopupMenu* menu) {
    // The QPointer is null once the shown menu has been deleted, so only a menu that still exists
    // is closed.
    if (menu->open) {
        menu->open->close();
        menu->open->deleteLater();
    }
}

} // namespace

PopupMenu* exui_leichushihua_MenuEx() {
    return new PopupMenu;
}

void exui_leixiaohui_MenuEx(PopupMenu* menu) {
    if (!menu)
        return;
    RunOnUiThread([menu] { CloseOpenMenu(menu); });
    delete menu;
}

void exui_zhishuxing_MenuEx(PopupMenu* menu, MenuItemRoutine itemRoutine, const Bytes&, unsigned firstColour,
                            unsigned secondColour, int itemHeight, int, int layout1, int layout2, int layout3,
                            int layout4, const Bytes& font, int) {
    // The skin, separator height and the last layout value shape items this program never adds.
    if (!menu)
        return;
    std::lock_guard lock(menu->mutex);
    menu->routine = itemRoutine;
    menu->firstColour = firstColour;
    menu->secondColour = secondColour;
    // A height of zero or less falls back to 25.
    menu->itemHeight = itemHeight > 0 ? itemHeight : DefaultItemHeight;
    menu->margins[0] = layout1;
    menu->margins[1] = layout2;
    menu->margins[2] = layout3;
    menu->margins[3] = layout4;
    menu->font = font;
}

void exui_charuxiangmu_MenuEx(PopupMenu* menu, int value, const Text& title) {
    if (!menu)
        return;
    std::lock_guard lock(menu->mutex);
    // Values need not be unique, and items keep the order they were added in.
    menu->items.emplace_back(value, title);
}

void exui_danchu_MenuEx(PopupMenu* menu, int leastWidth, int subMenu) {
    // The program's menus have no sub-menus; only the top level opens.
    if (!menu || subMenu != 0)
        return;
    RunOnUiThread([&] {
        // At most one menu of this PopupMenu is open at a time.
        CloseOpenMenu(menu);
        auto* shown = new QMenu;
        shown->setAttribute(Qt::WA_DeleteOnClose);
        // The lock is held while the items are read, so another thread cannot add one while the
        // menu is being built.
        std::lock_guard lock(menu->mutex);
        shown->setStyleSheet(StyleSheet(*menu));
        shown->setFont(kit::ToQFont(kit::ParseFontDescription(menu->font)));
        shown->setMinimumWidth(leastWidth);
        for (const auto& [value, title] : menu->items) {
            // Each action keeps the routine that was set when the menu opened; a later change of
            // routine does not reach this menu.
            MenuItemRoutine routine = menu->routine;
            QObject::connect(shown->addAction(kit::ToQt(title)), &QAction::triggered, shown,
                             [routine, item = value] {
                                 if (routine)
                                     routine(item);
                             });
        }
        menu->open = shown;
        // QMenu turns to the left of or above the point where it would pass the screen's edge.
        shown->popup(QCursor::pos());
    });
}

std::vector<Text> MenuItemTitles(PopupMenu* menu) {
    std::vector<Text> titles;
    if (!menu)
        return titles;
    std::lock_guard lock(menu->mutex);
    for (const auto& item : menu->items)
        titles.push_back(item.second);
    return titles;
}

void ChooseMenuItem(PopupMenu* menu, int value) {
    if (!menu)
        return;
    RunOnUiThread([&] {
        MenuItemRoutine routine = nullptr;
        bool found = false;
        {
            std::lock_guard lock(menu->mutex);
            routine = menu->routine;
            // Any item with this value counts; an unknown value only closes the menu.
            for (const auto& item : menu->items)
                found = found || item.first == value;
        }
        // The menu closes before the routine runs, and the lock is already released, so the
        // routine may add items or open the menu again.
        CloseOpenMenu(menu);
        if (found && routine)
            routine(value);
    });
}

} // namespace platform
