#pragma once

#include "View.h"

#include <functional>

namespace ui
{
class Button;
class Label;
} // namespace ui

// The strip a chat with a stranger can show: "加为好友" and "拉黑". It only
// reports a tap, each button to its own callback with the tapped button; what
// follows is the showing screen's.
class LQChatStrangerView : public ui::View
{
public:
    static constexpr qreal kHeight = 44;
    using Handler = std::function<void(ui::Button &sender)>;

    explicit LQChatStrangerView(const QRectF &frame);

    ui::Button &addFriendBtn() const { return *m_addFriendBtn; }
    ui::Button &blockFriendBtn() const { return *m_blockFriendBtn; }
    Handler addFriendHandler;
    Handler blockFriendHandler;

    void onClickAddFriend(ui::Button &sender);
    void onClickBlockFriend(ui::Button &sender);

private:
    std::shared_ptr<ui::Label> m_tipLabel;
    std::shared_ptr<ui::Button> m_addFriendBtn;
    std::shared_ptr<ui::Button> m_blockFriendBtn;
};
