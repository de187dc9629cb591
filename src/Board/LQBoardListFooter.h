#pragma once

#include <functional>
#include <memory>

namespace ui
{
class ScrollView;
}
class LQRefreshAutoFooter;

// The rankings' load-more footer: "加载更多排行" while idle, "正在加载更多排行消息..."
// while loading, "没有更多排行了" at the end, in the light 13-point face in
// "#898989", added to the list.
namespace LQBoardListFooter
{

std::shared_ptr<LQRefreshAutoFooter> make(ui::ScrollView &list, std::function<void()> refreshing);

} // namespace LQBoardListFooter
