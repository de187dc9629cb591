#pragma once

#include <QString>

#include <functional>

// One row of the drawer's menu: its icon, its title and what a tap does.
struct LQLeftMenuItem {
    QString icon;
    QString title;
    std::function<void()> itemClick;
};
