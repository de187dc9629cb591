#pragma once

#include "EditMenu.h"

namespace ui
{

// The window-wide layer of the edit menu: draws the bubble and takes the
// next tap, for a command or to close.
class EditMenuOverlay : public View
{
public:
    void present(const QRectF &anchor, std::vector<EditMenu::Item> items);
    const std::vector<EditMenu::Item> &items() const { return m_items; }
    QRectF menuFrame() const { return m_menu; }
    QRectF itemFrame(int index) const;

    void draw(QPainter &painter, const QRectF &rect) override;
    void touchesBegan(const TouchSet &touches, const Event &event) override { }
    void touchesEnded(const TouchSet &touches, const Event &event) override;

private:
    std::vector<EditMenu::Item> m_items;
    std::vector<qreal> m_widths;
    QRectF m_menu;
    bool m_below = false;
    QPointF m_arrowTip;
};

} // namespace ui
