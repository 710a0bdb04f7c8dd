/*
 * Carries out the runtime's icon-list calls. Each call looks up the named control on the UI
 * thread, requires it to be a KitIconbox and passes it to a lambda that does the work. Results,
 * such as a new item or a cell's text, are written into locals of the calling function. Those
 * locals keep their starting values, 0 or empty, when no control is found. Cell layouts are
 * appended with AppendCell, and items are added with AppendItem and then filled by item and cell
 * index, with noRedraw passed on to the iconbox.
 */
#include "platform/ui/kit.h"
#include "platform/ui/kit_iconbox.h"
#include "platform/ui/kit_units.h"
#include "platform/ui/runtime.h"
#include "platform/ui/threads.h"

namespace platform {
namespace {

using kit::KitIconbox;

// A missing control gives null. A control of another kind raises a runtime error, and the null
// result of the cast keeps the work from running.
KitIconbox* RequireIconbox(const Text& window, const Text& list) {
    kit::KitControl* control = kit::RequireControl(window, list);
    if (!control)
        return nullptr;
    auto* iconbox = dynamic_cast<KitIconbox*>(control);
    if (!iconbox)
        RaiseRuntimeError("组件“" + window + "." + list + "”不是图标列表框");
    return iconbox;
}

// Work is taken by value but called by reference inside the UI-thread lambda, and it runs only for
// an iconbox that was found.
template <typename Work> void WithIconbox(const Text& window, const Text& list, Work work) {
    RunOnUiThread([&] {
        if (KitIconbox* iconbox = RequireIconbox(window, list))
            work(*iconbox);
    });
}

} // namespace

void exui_charuyuansu_IconboxEx(const Text& window, const Text& list, int kind, int left, int top, int width,
                                int height, bool wrap, int alignment, const Bytes& font, unsigned colour) {
    // The cell is built on the calling thread from plain values and copied into the iconbox on the
    // UI thread. Any kind other than IconCellPicture gives a non-picture cell, and
    // ParseFontDescription reads the font bytes.
    kit::IconCell cell;
    cell.picture = kind == IconCellPicture;
    cell.rect = QRect(left, top, width, height);
    cell.wrap = wrap;
    cell.align = alignment;
    cell.font = kit::ParseFontDescription(font);
    cell.colour = colour;
    WithIconbox(window, list, [&](KitIconbox& iconbox) { iconbox.AppendCell(cell); });
}

void exui_shanchuquanbu_IconboxEx(const Text& window, const Text& list) {
    WithIconbox(window, list, [](KitIconbox& iconbox) { iconbox.DeleteAllItems(); });
}

int exui_jiaruxiangmu_IconboxEx(const Text& window, const Text& list, bool noRedraw) {
    int item = 0;
    WithIconbox(window, list, [&](KitIconbox& iconbox) { item = iconbox.AppendItem(noRedraw); });
    return item;
}

void exui_zhiwenben_IconboxEx(const Text& window, const Text& list, int item, int cell, const Text& text,
                              bool noRedraw) {
    WithIconbox(window, list, [&](KitIconbox& iconbox) { iconbox.SetCellText(item, cell, text, noRedraw); });
}

void exui_zhishuzhi_IconboxEx(const Text& window, const Text& list, int item, int cell, int value,
                              bool noRedraw) {
    WithIconbox(window, list,
                [&](KitIconbox& iconbox) { iconbox.SetCellValue(item, cell, value, noRedraw); });
}

Text exui_quwenben_IconboxEx(const Text& window, const Text& list, int item, int cell) {
    Text text;
    WithIconbox(window, list, [&](KitIconbox& iconbox) { text = iconbox.CellText(item, cell); });
    return text;
}

void exui_zhixuanzhong_IconboxEx(const Text& window, const Text& list, int item) {
    WithIconbox(window, list, [&](KitIconbox& iconbox) { iconbox.Select(item); });
}

void exui_shuaxin_IconboxEx(const Text& window, const Text& list) {
    WithIconbox(window, list, [](KitIconbox& iconbox) { iconbox.update(); });
}

} // namespace platform
