/*
 * Gives the chat tool bar the group chat's own tool numbers. The constructor turns group types
 * into chat types for the base class; a click arrives through clickAction as a chat type, is
 * turned back and goes to toolClickHandler. Both directions read one table, so a new tool needs a
 * single row there.
 */
#include "LQGroupChatInputToolView.h"

#include "Button.h"

namespace
{
// The first matching row wins in either direction, so a number should stand only once on its side.
constexpr std::pair<int, int> kGroupToolTypes[] = {
    { LQGroupChatInputToolView::Photo, LQChatToolView::Camera },
    { LQGroupChatInputToolView::Emotion, LQChatToolView::Emotion },
    { LQGroupChatInputToolView::RedPacket, LQChatToolView::RedPacket },
    { LQGroupChatInputToolView::Live, LQChatToolView::Live },
};

std::vector<int> chatToolTypes(const std::vector<int> &groupTypes)
{
    std::vector<int> types;
    for (int type : groupTypes)
        types.push_back(LQGroupChatInputToolView::chatToolType(type));
    return types;
}
} // namespace

int LQGroupChatInputToolView::chatToolType(int groupType)
{
    for (const auto &[group, chat] : kGroupToolTypes) {
        if (group == groupType)
            return chat;
    }
    // A type without a row gives 0, as it does in groupToolType.
    return 0;
}

int LQGroupChatInputToolView::groupToolType(int chatType)
{
    for (const auto &[group, chat] : kGroupToolTypes) {
        if (chat == chatType)
            return group;
    }
    return 0;
}

LQGroupChatInputToolView::LQGroupChatInputToolView(
    const QRectF &frame, const std::vector<int> &toolButtonArray)
    : LQChatToolView(frame, chatToolTypes(toolButtonArray), {})
{
    clickAction = [this](int chatType) {
        // The handler is looked up at each click, so it can be set or replaced after construction;
        // with none set, the click does nothing here.
        if (toolClickHandler)
            toolClickHandler(groupToolType(chatType));
    };
}

std::shared_ptr<LQGroupChatInputToolView> LQGroupChatInputToolView::groupChatInputToolViewWithFrame(
    const QRectF &frame)
{
    return std::make_shared<LQGroupChatInputToolView>(
        frame, std::vector<int> { Photo, Emotion, RedPacket, Live });
}

ui::Button *LQGroupChatInputToolView::buttonForTool(int groupType) const
{
    return buttonForType(chatToolType(groupType));
}

void LQGroupChatInputToolView::setAllButtonEnable(bool enable)
{
    for (const auto &button : btnArr())
        button->setEnabled(enable);
}
