#pragma once

#include "Button.h"
#include "ImageView.h"
#include "LQChatBaseCell.h"
#include "Label.h"

// An invitation into a room: the peer's on the left, the user's own on the
// right, each a group with the room's picture, its name and an enter button.
class LQChatInviteToRoomCell : public LQChatBaseCell
{
public:
    static constexpr auto kReuseIdentifier = "cellInviteToRoomReuseIdentifier";
    static constexpr qreal kRowHeight = 70;

    struct Group {
        std::shared_ptr<ui::View> view;
        std::shared_ptr<ui::ImageView> face;
        std::shared_ptr<ui::Label> title;
        std::shared_ptr<ui::Label> content;
        std::shared_ptr<ui::Button> enter;
    };

    explicit LQChatInviteToRoomCell(const QString &reuseIdentifier = kReuseIdentifier);
    void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model) override;
    void layoutSubviews() override;

    const Group &leftGroup() const { return m_left; }
    const Group &rightGroup() const { return m_right; }

private:
    Group makeGroup(int side);
    void onClickEnter();

    Group m_left;
    Group m_right;
};
