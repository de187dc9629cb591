/*
 * Builds the three kinds of bar item; each factory fills in only the fields of its kind and leaves
 * the others at their defaults, which is how the kinds are told apart.
 */
#include "BarButtonItem.h"

namespace ui
{

BarButtonItem::Ptr BarButtonItem::withCustomView(View::Ptr view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_customView = std::move(view);
    return item;
}

BarButtonItem::Ptr BarButtonItem::fixedSpace(qreal width)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_fixedSpace = true;
    item->m_width = width;
    return item;
}

BarButtonItem::Ptr BarButtonItem::withTitle(const QString &title, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_title = title;
    item->m_action = std::move(action);
    return item;
}

} // namespace ui
