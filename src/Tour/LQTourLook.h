#pragma once

#include "View.h"

#include <QString>

#include <functional>

namespace ui
{
class Button;
}
class LQLiveFunctionView;
class LQVevOzevHomeViewController;

// What the tour finds on screen, the way a person finds it: by looking.

// The first view of a kind under root that is shown (hidden subtrees skipped).
template <class Kind> Kind *tourShown(const ui::View &root)
{
    if (root.isHidden())
        return nullptr;
    if (auto *found = dynamic_cast<Kind *>(const_cast<ui::View *>(&root)))
        return found;
    for (const auto &child : root.subviews())
        if (Kind *found = tourShown<Kind>(*child))
            return found;
    return nullptr;
}

// A tap at the middle of a view in a window, through the window's touches.
void tourTap(const ui::View *view);

// The rooms tab's home screen, once the main interface is built.
LQVevOzevHomeViewController *tourRoomsHome();

// The live screen's overlay, while the live screen shows one.
LQLiveFunctionView *tourRoomOverlay();
// A tool of the overlay's tool bar (an LQLiveChatInputView::ToolType).
ui::Button *tourRoomTool(int type);

// The first user of the room's strip other than me (empty: nobody else).
QString tourFirstOtherOnline(const QString &me);

// A card step's action and check around one tap: the check expects the card
// of the user the action picked, whoever the room's audience holds by then.
struct TourTappedCard {
    std::function<void()> act;
    std::function<bool()> done;
};
TourTappedCard tourTappedCard(std::function<QString()> pick,
    std::function<void(const QString &uid)> open, std::function<bool(const QString &uid)> shows);
