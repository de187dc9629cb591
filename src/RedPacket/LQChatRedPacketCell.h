#pragma once

#include "LQChatBaseCell.h"
#include "LQChatRedPacketButton.h"
#include "LQNotificationObserver.h"
#include "Label.h"
#include "RunLoop.h"

// The chat row of a red packet: the bubble with the packet's greeting (or
// password) and the "已领取" mark. A tap goes to the delegate; a tap on the
// peer's new normal packet also holds the bubble for a second (or until the
// open dialog closes), so one tap grabs once.
class LQChatRedPacketCell : public LQChatBaseCell
{
public:
    static constexpr auto kReuseIdentifier = "cellRedPacketReuseIdentifier";
    static constexpr qint64 kReenableMs = 1000;

    explicit LQChatRedPacketCell(const QString &reuseIdentifier = kReuseIdentifier);
    ~LQChatRedPacketCell() override;

    void setupCellWithSingleChatModel(std::shared_ptr<LQSingleChatMessageModel> model) override;
    void setupCellWithBarChatModel(std::shared_ptr<RoomChatModel> model) override;
    void layoutSubviews() override;

    LQChatRedPacketButton &redPacketBtn() { return *m_redPacketBtn; }
    ui::Label &openedLabel() { return *m_openedLabel; }
    ui::Button &messageBtn() { return *m_messageBtn; }

    void onClickRedPacket();

private:
    void placeForSide(int bubbleSide);
    void enableBtn();

    std::shared_ptr<LQChatRedPacketButton> m_redPacketBtn;
    std::shared_ptr<ui::Label> m_openedLabel;
    std::shared_ptr<ui::Button> m_messageBtn;
    platform::TimerHandle m_reenableTimer;
    LQNotificationObserver m_observer;
};
