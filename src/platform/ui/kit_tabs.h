#pragma once

// SelectthefolderEx: pages counted from 1 (property 8, page 1 at start); a control placed on a page
// shows only while that page is current, one on no page always. The user choosing a page raises
// event 10 (argument: the page). A page set by the program raises nothing: the program's own
// refusals send the user back to page 1 and must not run the page handler a second time. The body
// is see-through: a click on it goes to what lies below, such as the window's background picture.

#include "platform/ui/kit_widget.h"

#include <vector>

namespace platform::kit {

inline constexpr int PageChangedEvent = 10;

class KitTabs : public KitWidget<> {
  public:
    KitTabs(KitWindow* window, ControlTemplate definition, QWidget* parent);

    bool Read(int property, PropertyValue& value) override;
    bool Write(int property, const PropertyValue& value) override;

    // `page` 0: shown on every page.
    void AddMember(KitControl* control, int page);
    int PageCount() const { return static_cast<int>(Definition().pages.size()); }
    // The page header the user clicks to choose `page`, in the control's coordinates.
    QRect HeaderRect(int page) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void ShowPage(int page);
    int HeaderAt(const QPoint& point) const;

    struct Member {
        KitControl* control;
        int page;
    };
    std::vector<Member> m_members;
    int m_page = 1;
    int m_hovered = 0;
};

} // namespace platform::kit
