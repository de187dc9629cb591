/*
 * Runs the one shared menu by moving a single overlay view in and out of windows. Showing sizes
 * the overlay to the target's window, puts it on top and hands it the anchor and commands; being
 * visible simply means having a superview.
 */
#include "EditMenu.h"

#include "EditMenuOverlay.h"
#include "Window.h"

namespace ui
{

EditMenu &EditMenu::shared()
{
    static EditMenu menu;
    return menu;
}

EditMenu::EditMenu()
    : m_overlay(std::make_shared<EditMenuOverlay>())
{
}

// Without a window or commands nothing changes, even a menu already showing. The frame is set
// before present, which lays the bubble out within the overlay's bounds.
void EditMenu::show(View &target, const QRectF &rect, std::vector<Item> items)
{
    Window *window = target.window();
    if (!window || items.empty())
        return;
    m_overlay->setFrame(window->bounds());
    if (m_overlay->superview() != window)
        window->addSubview(m_overlay);
    else
        window->bringSubviewToFront(m_overlay.get());
    m_overlay->present(target.convertRectTo(rect, nullptr), std::move(items));
}

void EditMenu::showCopy(View &target, const QRectF &rect, std::function<void()> copy)
{
    show(target, rect, { { copyTitle(), std::move(copy) } });
}

void EditMenu::hide()
{
    m_overlay->removeFromSuperview();
}

bool EditMenu::isVisible() const
{
    return m_overlay->superview() != nullptr;
}

QRectF EditMenu::menuFrame() const
{
    return m_overlay->menuFrame();
}

QRectF EditMenu::itemFrame(int index) const
{
    return m_overlay->itemFrame(index);
}

const std::vector<EditMenu::Item> &EditMenu::items() const
{
    return m_overlay->items();
}

} // namespace ui
