#pragma once

#include "TableViewRowAction.h"
#include "View.h"

#include <functional>
#include <vector>

namespace ui
{

// The buttons behind a swiped row, side by side from the left in the order
// given; each is as wide as its title plus padding. Reports the index of a
// tapped button.
class SwipeButtonsView : public View
{
public:
    using View::View;

    void setActions(std::vector<TableViewRowAction> actions);
    const std::vector<TableViewRowAction> &actions() const { return m_actions; }
    qreal totalWidth() const;
    int buttonAt(const QPointF &point) const;
    void setTapHandler(std::function<void(int)> handler) { m_onTap = std::move(handler); }

    void draw(QPainter &painter, const QRectF &rect) override;
    void touchesBegan(const TouchSet &touches, const Event &event) override { }
    void touchesMoved(const TouchSet &touches, const Event &event) override { }
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void touchesCancelled(const TouchSet &touches, const Event &event) override { }

private:
    qreal buttonWidth(int index) const;

    std::vector<TableViewRowAction> m_actions;
    std::function<void(int)> m_onTap;
};

} // namespace ui
