/*
 * An icon list: a grid of equal-sized items, each made of cells laid out by one shared template.
 * The template (m_template) and the items (m_items, one CellContent per template cell) are kept in
 * step: appending a cell grows every item, and appending an item gives it empty cells. ItemRect
 * places items from the width, the look's cell size and spacing, and the scroll offset. Painting,
 * hit testing, hover and wheel scrolling all go through ItemRect. A press selects an item; a press
 * and release on the same item raises ItemClickedEvent.
 */
#include "platform/ui/kit_iconbox.h"

#include "platform/ui/bitmap_handles.h"
#include "platform/ui/kit_look.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace platform::kit {

KitIconbox::KitIconbox(KitWindow* window, ControlTemplate definition, QWidget* parent)
    : KitWidget(window, std::move(definition), parent) {
    // With click focus only, tabbing never lands on the list; focusInEvent then reports clicks to
    // the kit focus.
    setFocusPolicy(Qt::ClickFocus);
    // Mouse tracking delivers move events with no button held, which hover needs.
    setMouseTracking(true);
}

void KitIconbox::AppendCell(const IconCell& cell) {
    m_template.push_back(cell);
    // Keeps every item's cell count equal to the template's, because Content and PaintItem index
    // the two together.
    for (Item& item : m_items)
        item.emplace_back();
}

void KitIconbox::DeleteAllItems() {
    m_items.clear();
    // Resets the selection, hover and press to 0, which means no item, since items count from 1.
    m_selected = m_hovered = m_pressed = 0;
    m_scroll = 0;
    update();
}

int KitIconbox::AppendItem(bool noRedraw) {
    // The new item gets one default CellContent per template cell.
    m_items.emplace_back(m_template.size());
    if (!noRedraw)
        update();
    // The new item's number equals the new count, because items are numbered from 1.
    return ItemCount();
}

KitIconbox::CellContent* KitIconbox::Content(int item, int cell) {
    // Bounds are 1-based. A null result lets the setters ignore the call and the getters return
    // empty text or 0.
    if (item < 1 || item > ItemCount() || cell < 1 || cell > CellCount())
        return nullptr;
    return &m_items[item - 1][cell - 1];
}

const KitIconbox::CellContent* KitIconbox::Content(int item, int cell) const {
    // The const overload reuses the non-const one and never writes through the pointer.
    return const_cast<KitIconbox*>(this)->Content(item, cell);
}

void KitIconbox::SetCellText(int item, int cell, const Text& text, bool noRedraw) {
    if (CellContent* content = Content(item, cell)) {
        content->text = text;
        if (!noRedraw)
            update(ItemRect(item));
    }
}

void KitIconbox::SetCellValue(int item, int cell, int value, bool noRedraw) {
    if (CellContent* content = Content(item, cell)) {
        content->value = value;
        if (!noRedraw)
            update(ItemRect(item));
    }
}

Text KitIconbox::CellText(int item, int cell) const {
    const CellContent* content = Content(item, cell);
    return content ? content->text : Text();
}

int KitIconbox::CellValue(int item, int cell) const {
    const CellContent* content = Content(item, cell);
    return content ? content->value : 0;
}

void KitIconbox::Select(int item) {
    // An item outside the list leaves the selection unchanged.
    if (item < 1 || item > ItemCount())
        return;
    m_selected = item;
    update();
}

int KitIconbox::Columns() const {
    const Look& look = Definition().look;
    int step = look.cell.width() + look.spacing;
    // n cells need n * w + (n - 1) * spacing pixels, so n = (width + spacing) / (w + spacing). For
    // example, width 300, cell 90 and spacing 10 give 310 / 100 = 3 columns. The result is never
    // below 1, so dividing by Columns() elsewhere is always valid.
    return std::max(1, step > 0 ? (width() + look.spacing) / step : 1);
}

int KitIconbox::ContentHeight() const {
    const Look& look = Definition().look;
    // Ceiling division: 7 items in 3 columns make 3 rows.
    int rows = (ItemCount() + Columns() - 1) / Columns();
    // The spacing after the last row is not counted; for example, 3 rows of height 90 with spacing
    // 10 give 290.
    return rows == 0 ? 0 : rows * (look.cell.height() + look.spacing) - look.spacing;
}

QRect KitIconbox::ItemRect(int item) const {
    const Look& look = Definition().look;
    int index = item - 1;
    int left = (index % Columns()) * (look.cell.width() + look.spacing);
    // The scroll offset is subtracted, so rows scrolled above the view get negative tops.
    int top = (index / Columns()) * (look.cell.height() + look.spacing) - m_scroll;
    return QRect(QPoint(left, top), look.cell);
}

int KitIconbox::ItemAt(const QPoint& point) const {
    // A linear scan over all items; 0 means no item is under the point.
    for (int item = 1; item <= ItemCount(); ++item)
        if (ItemRect(item).contains(point))
            return item;
    return 0;
}

void KitIconbox::ScrollBy(int pixels) {
    // Scrolling stays between 0 and the content height minus the view height; content shorter than
    // the view keeps it at 0.
    int most = std::max(0, ContentHeight() - height());
    m_scroll = std::clamp(m_scroll + pixels, 0, most);
    update();
}

void KitIconbox::PaintItem(QPainter& painter, int item, const QRect& place) {
    const Look& look = Definition().look;
    QColor accent = look.accent.value_or(QColor(0x9B, 0x6B, 0xD6));
    // The selected item gets a stronger fill with an outline; a hovered item gets only a faint
    // fill.
    if (item == m_selected || item == m_hovered) {
        QColor glow = accent;
        glow.setAlpha(item == m_selected ? 110 : 45);
        painter.setPen(item == m_selected ? QPen(accent, 1.5) : QPen(Qt::NoPen));
        painter.setBrush(glow);
        painter.drawRoundedRect(QRectF(place).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    const Item& contents = m_items[item - 1];
    // Template order: a later cell is drawn over an earlier one.
    for (std::size_t i = 0; i < m_template.size(); ++i) {
        const IconCell& cell = m_template[i];
        // The template rectangle is relative to the item, so it is shifted to the item's top-left
        // corner.
        QRect target = cell.rect.translated(place.topLeft());
        if (cell.picture) {
            // A picture cell's value is a bitmap handle; when BitmapOf gives a null image, the
            // cell draws nothing.
            QImage bitmap = BitmapOf(contents[i].value);
            if (!bitmap.isNull())
                painter.drawImage(target, bitmap);
            continue;
        }
        if (contents[i].text.empty())
            continue;
        int flags =
            static_cast<int>(AlignmentOf(cell.align)) | (cell.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
        QString text = ToQt(contents[i].text);
        painter.setFont(ToQFont(cell.font));
        if (HasTextEffect(cell.font)) {
            // The effect is a copy of the text shifted down-right by the effect parameter, at
            // least 1 pixel, with the text drawn over it; for example, parameter 0 gives an offset
            // of 1.
            int offset = std::max(1, cell.font.effectParameter);
            painter.setPen(EffectColour(cell.font));
            painter.drawText(target.translated(offset, offset), flags, text);
        }
        painter.setPen(TextColour(cell.font, cell.colour));
        painter.drawText(target, flags, text);
    }
}

void KitIconbox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const Look& look = Definition().look;
    if (look.background) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*look.background);
        painter.drawRoundedRect(rect(), look.radius, look.radius);
    }
    for (int item = 1; item <= ItemCount(); ++item) {
        QRect place = ItemRect(item);
        // Only items that touch the repaint region are drawn, so a one-item update stays cheap.
        if (place.intersects(event->rect()))
            PaintItem(painter, item, place);
    }
    int content = ContentHeight();
    if (content > height()) {
        // A slim bar shows where the view stands in a list longer than the box.
        int barHeight = std::max(24, height() * height() / content);
        // The bar's top runs from 0 at scroll 0 to height minus bar height at the largest scroll.
        // The divisor is positive because content is greater than height here.
        int barTop = (height() - barHeight) * m_scroll / (content - height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 70));
        painter.drawRoundedRect(QRectF(width() - 5, barTop, 4, barHeight), 2, 2);
    }
}

void KitIconbox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // A press on empty space stores 0 and leaves the selection as it was.
    m_pressed = ItemAt(event->position().toPoint());
    if (m_pressed)
        Select(m_pressed);
}

void KitIconbox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    int item = ItemAt(event->position().toPoint());
    // A click needs the release on the same item as the press; dragging off to another item or to
    // empty space raises nothing.
    bool clicked = item != 0 && item == m_pressed;
    m_pressed = 0;
    if (clicked)
        Raise(ItemClickedEvent, {item});
}

void KitIconbox::mouseMoveEvent(QMouseEvent* event) {
    // The hover is updated with the item under the mouse, or 0 over empty space.
    HoverPart(this, m_hovered, ItemAt(event->position().toPoint()));
}

void KitIconbox::leaveEvent(QEvent*) {
    m_hovered = 0;
    update();
}

void KitIconbox::wheelEvent(QWheelEvent* event) {
    // One wheel notch (120 units) scrolls half a row; for example, cell height 90 and spacing 10
    // give 50 pixels. Rolling the wheel up gives a positive delta, which lowers m_scroll.
    int step = (Definition().look.cell.height() + Definition().look.spacing) / 2;
    ScrollBy(-event->angleDelta().y() * step / 120);
}

void KitIconbox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // As in the edit box, focus coming back from window activation or a closed pop-up is not
    // treated as the user's move.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        FocusedByUser();
}

} // namespace platform::kit
