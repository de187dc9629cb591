#pragma once

#include "LQChatBaseCellDelegate.h"
#include "LQSingleChatMessageModel.h"
#include "RoomChatModel.h"
#include "TableViewCell.h"

#include <QPainterPath>

class LQButton;
namespace ui
{
class ImageView;
}

// The base of every chat row: which side the message is drawn on, the red
// failed mark and the bubble outline the cells cut their bubbles with. A room
// chat line also shows its sender's name (and the owner's badge) above it.
class LQChatBaseCell : public ui::TableViewCell
{
public:
    static constexpr qreal kFailMarkSize = 15;

    explicit LQChatBaseCell(const QString &reuseIdentifier = {});

    // Stores the row, its side (1: sent by the signed-in user) and its text.
    virtual void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model);
    // Room-chat mode: the line stored, its side, its text, the sender's name.
    virtual void setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model);
    // The owner's badge beside the name, for the owner's own lines.
    void setupRoomOwner(const QString &ownerUid);
    virtual void setIsFail(bool fail);
    bool isFail() const { return m_isFail; }

    int side = 0;
    int tipType = 0;
    // Not owned; the cell manager clears it before it goes.
    LQChatBaseCellDelegate *delegate = nullptr;
    std::shared_ptr<LQSingleChatMessageModel> singelChatModel;
    std::shared_ptr<RoomChatModel> barChatModel;
    bool isBarChat = false;
    QString currentString;
    qreal imageHeight = 0;

    LQButton &failedTip();
    bool hasFailMark() const;
    // Made on the first room line; a one-to-one chat never shows them.
    LQButton &portrait();
    LQButton &nameBtn();
    ui::ImageView &isOwnerImageView();

    void layoutSubviews() override;

    // Rounded everywhere but the top corner on the sender's side.
    static QPainterPath chatBackgroundPath(const QRectF &rect, qreal radius, int side);
    // 1 when uid is exactly the signed-in user's.
    static int sideForUid(const QString &uid);

protected:
    virtual void onClickFailTipButton();
    // Where a room line's bubble stands, below the sender's name.
    static constexpr QPointF kRoomBubbleOrigin { 10, 23 };

private:
    void makeRoomViews();

    std::shared_ptr<LQButton> m_failedTip;
    std::shared_ptr<LQButton> m_portrait;
    std::shared_ptr<LQButton> m_nameBtn;
    std::shared_ptr<ui::ImageView> m_ownerBadge;
    bool m_isFail = false;
};
