#pragma once

#include "View.h"

#include <functional>

namespace ui
{

// The shared edit menu: a dark bubble of commands pointing at a rect of a
// view (above it when there is room, else below). A tap on a command runs it
// and closes the menu; a tap anywhere else only closes it.
class EditMenu
{
public:
    struct Item {
        QString title;
        std::function<void()> action;
    };

    static EditMenu &shared();
    static QString copyTitle() { return QStringLiteral("拷贝"); }

    void show(View &target, const QRectF &rect, std::vector<Item> items);
    // The standard menu of a view that can only be copied.
    void showCopy(View &target, const QRectF &rect, std::function<void()> copy);
    void hide();
    bool isVisible() const;
    // The bubble and its command rects, in window points.
    QRectF menuFrame() const;
    QRectF itemFrame(int index) const;
    const std::vector<Item> &items() const;

private:
    EditMenu();
    std::shared_ptr<class EditMenuOverlay> m_overlay;
};

} // namespace ui
