#pragma once

#include <QString>

class LQEmptyView;
namespace ui
{
class View;
}

// The empty view of a room list, the same for its table and its grid.
namespace LQRoomListEmptyView
{

constexpr int kTag = 231;

// Removes the list's empty view once it holds rooms; otherwise adds one (text
// when given) unless it has one. Returns the view it added, for the caller to
// word further, or null.
LQEmptyView *update(ui::View &list, bool hasRooms, const QString &text);

} // namespace LQRoomListEmptyView
