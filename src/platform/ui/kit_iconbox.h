#pragma once

// IconboxEx: items laid out in rows of cells of the template's size. All items share one item
// template of cells (text or picture, each with its rectangle inside the item); an item holds a text
// and a value per template cell. Deleting the items keeps the template. Event 1: an item was clicked
// (left button released over it), with its 1-based number.

#include "platform/ui/kit_font.h"
#include "platform/ui/kit_widget.h"

#include <vector>

namespace platform::kit {

inline constexpr int ItemClickedEvent = 1;

struct IconCell {
    bool picture = false;
    QRect rect;
    bool wrap = false;
    int align = 0;
    FontDescription font;
    unsigned colour = 0;
};

class KitIconbox : public KitWidget<> {
  public:
    KitIconbox(KitWindow* window, ControlTemplate definition, QWidget* parent);

    // Appends a cell to the template; every item gets it, empty.
    void AppendCell(const IconCell& cell);
    void DeleteAllItems();
    // Appends an item with an empty cell per template cell; its number.
    int AppendItem(bool noRedraw);
    // Items and cells count from 1; one outside the list is ignored (reads give nothing).
    void SetCellText(int item, int cell, const Text& text, bool noRedraw);
    void SetCellValue(int item, int cell, int value, bool noRedraw);
    Text CellText(int item, int cell) const;
    int CellValue(int item, int cell) const;
    void Select(int item);
    int Selected() const { return m_selected; }

    int ItemCount() const { return static_cast<int>(m_items.size()); }
    int CellCount() const { return static_cast<int>(m_template.size()); }
    // Where item `item` stands now, in the control's coordinates.
    QRect ItemRect(int item) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    struct CellContent {
        Text text;
        int value = 0;
    };
    using Item = std::vector<CellContent>;

    CellContent* Content(int item, int cell);
    const CellContent* Content(int item, int cell) const;
    int Columns() const;
    int ContentHeight() const;
    int ItemAt(const QPoint& point) const;
    void ScrollBy(int pixels);
    void PaintItem(QPainter& painter, int item, const QRect& place);

    std::vector<IconCell> m_template;
    std::vector<Item> m_items;
    int m_selected = 0;
    int m_hovered = 0;
    int m_pressed = 0;
    int m_scroll = 0;
};

} // namespace platform::kit
