#pragma once

#include <QVariant>

#include <functional>

namespace ui
{
class NavigationController;
}

// Push 5000's page: the recommended-anchors grid with the pushed list, in a
// navigation controller of its own, presented over the current tab's. With
// no current tab it looks again every 0.5 s, up to 20 times, then drops the page.
class LQRecommendedHostsPresenter
{
public:
    static constexpr qint64 kRetryMs = 500;
    static constexpr int kMaxAttempts = 20;
    using Finder = std::function<ui::NavigationController *()>;

    static void present(const QVariant &list, Finder finder);
    // The current tab's navigation controller of the main interface.
    static void present(const QVariant &list);
};
