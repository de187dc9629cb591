#pragma once

#include "BarButtonItem.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui
{

// What a screen shows in the navigation bar while it is on top: its title
// or a title view, the left and right items (laid out from the bar's edges
// inwards, the first item outermost), the back item that the next screen's
// back button takes its text from, and whether the back button is hidden.
class NavigationItem
{
public:
    using Items = std::vector<BarButtonItem::Ptr>;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    View *titleView() const { return m_titleView.get(); }
    View::Ptr titleViewPtr() const { return m_titleView; }
    void setTitleView(View::Ptr view);

    const Items &leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(Items items);
    void setLeftBarButtonItem(BarButtonItem::Ptr item);
    const Items &rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(Items items);
    void setRightBarButtonItem(BarButtonItem::Ptr item);

    BarButtonItem::Ptr backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(BarButtonItem::Ptr item) { m_back = std::move(item); }
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

    // The bar that shows this item listens here (one listener).
    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }
    // Expires when this item goes, so that a bar outliving its screen lets go.
    std::weak_ptr<const void> lifetime() const { return m_lifetime.token; }

private:
    void changed();

    // A copy is a new item with its own lifetime.
    struct Lifetime {
        Lifetime() = default;
        Lifetime(const Lifetime &) { }
        Lifetime &operator=(const Lifetime &) { return *this; }
        std::shared_ptr<const void> token = std::make_shared<char>();
    };

    QString m_title;
    View::Ptr m_titleView;
    Items m_left;
    Items m_right;
    BarButtonItem::Ptr m_back;
    bool m_hidesBackButton = false;
    std::function<void()> m_changed;
    Lifetime m_lifetime;
};

} // namespace ui
