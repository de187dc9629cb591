#pragma once

#include "TabBarItem.h"
#include "View.h"

#include <functional>
#include <vector>

namespace ui
{

// The bar of a tab bar controller: one slot per item across its width,
// the selected one in the tint colour, badges at the top right of the
// image. Custom views added on top leave the slots tappable beneath them.
class TabBar : public View
{
public:
    static constexpr qreal kHeight = 49;

    TabBar();

    void setItems(std::vector<TabBarItem> items);
    const std::vector<TabBarItem> &items() const { return m_items; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);
    void setBarTintColor(const QColor &color);
    // The hairline along the top edge (a subview 0.5 points high).
    View *hairline() const { return m_hairline.get(); }
    QRectF slotRect(int index) const;
    // Told of a tapped slot (the controller decides whether it selects).
    void setTapHandler(std::function<void(int)> handler) { m_onTap = std::move(handler); }

    void layoutSubviews() override;
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    std::vector<TabBarItem> m_items;
    std::function<void(int)> m_onTap;
    View::Ptr m_hairline;
    QColor m_barTintColor;
    int m_selected = -1;
    bool m_translucent = true;
};

} // namespace ui
