#pragma once

#include "LQChatToolView.h"

#include <functional>

// The tool half of the group input: photos (1), emotions (2), red packet (3)
// and live (4), spread over the screen's width less 20 points each side.
// The chat's tool row draws, flips and brings in the buttons.
class LQGroupChatInputToolView : public LQChatToolView
{
public:
    enum GroupTool { Photo = 1, Emotion = 2, RedPacket = 3, Live = 4 };

    static std::shared_ptr<LQGroupChatInputToolView> groupChatInputToolViewWithFrame(
        const QRectF &frame);
    LQGroupChatInputToolView(const QRectF &frame, const std::vector<int> &toolButtonArray);

    // The buttons, in the order of the bar.
    const std::vector<std::shared_ptr<ui::Button>> &btnArr() const { return leftTools(); }
    // Runs with the tapped tool's group type.
    std::function<void(int type)> toolClickHandler;

    ui::Button *buttonForTool(int groupType) const;
    void resetAllToolButton() { resetAllButtons(); }
    void setAllButtonEnable(bool enable);

    // The chat tool row's type of a group tool (0 for none), and back.
    static int chatToolType(int groupType);
    static int groupToolType(int chatType);
};
