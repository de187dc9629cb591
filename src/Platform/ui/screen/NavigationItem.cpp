/*
 * Holds what a screen puts in the navigation bar and reports setter calls through a single change
 * listener, which the bar showing the item uses to rebuild itself.
 */
#include "NavigationItem.h"

namespace ui
{

void NavigationItem::setTitle(const QString &title)
{
    m_title = title;
    changed();
}

void NavigationItem::setTitleView(View::Ptr view)
{
    m_titleView = std::move(view);
    changed();
}

void NavigationItem::setLeftBarButtonItems(Items items)
{
    m_left = std::move(items);
    changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem::Ptr item)
{
    // Null empties the side instead of storing a null entry.
    setLeftBarButtonItems(item ? Items { std::move(item) } : Items {});
}

void NavigationItem::setRightBarButtonItems(Items items)
{
    m_right = std::move(items);
    changed();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem::Ptr item)
{
    setRightBarButtonItems(item ? Items { std::move(item) } : Items {});
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    changed();
}

void NavigationItem::changed()
{
    // There is no listener while no bar shows the item.
    if (m_changed)
        m_changed();
}

} // namespace ui
