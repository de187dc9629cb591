#pragma once

#include "LQZoneTagButton.h"
#include "View.h"

namespace ui
{
class Button;
}

// Another user's bottom bar: chat or friend request (tag 1, the chat
// picture either way) and follow or unfollow (tag 2).
class LQZoneBottomView : public ui::View
{
public:
    enum Tag { Chat = 1, Follow = 2 };

    explicit LQZoneBottomView(const QRectF &frame = {});

    bool isFriend() const { return m_isFriend; }
    void setIsFriend(bool isFriend);
    bool isLike() const { return m_isLike; }
    void setIsLike(bool isLike);
    ui::Button *leftButton() const { return m_leftButton.get(); }
    ui::Button *rightButton() const { return m_rightButton.get(); }

    LQZoneClickBlock clickBlock;

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_leftButton;
    std::shared_ptr<ui::Button> m_rightButton;
    bool m_isFriend = false;
    bool m_isLike = false;
    bool m_likeShown = false;
};
