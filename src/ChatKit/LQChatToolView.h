#pragma once

#include "View.h"

#include <functional>
#include <vector>

namespace ui
{
class Button;
class Image;
} // namespace ui

// The row of tool buttons under the chat's text row: a left group and a
// right group, each button tagged with its tool type. An accepted tap resets
// the others, reports the type, flips the button about its vertical axis and
// leaves it selected (gift and live excepted).
class LQChatToolView : public ui::View
{
public:
    enum ToolType {
        Voice = 1,
        Camera = 2,
        Emotion = 3,
        RedPacket = 4,
        Gift = 5,
        At = 6,
        None = 7,
        Live = 8
    };
    static constexpr qreal kSideMargin = 20;
    static constexpr qreal kFlipSec = 0.18;
    static constexpr qreal kEntranceSec = 0.5;

    LQChatToolView(
        const QRectF &frame, const std::vector<int> &leftTools, const std::vector<int> &rightTools);
    static std::shared_ptr<LQChatToolView> chatToolViewWithFrame(
        const QRectF &frame, const std::vector<int> &left, const std::vector<int> &right);
    // One-to-one: camera, emotion, red packet, live.
    static std::shared_ptr<LQChatToolView> chatToolViewForSingleChatWithFrame(const QRectF &frame);
    // Bar chat: @, camera, emotion | red packet, live.
    static std::shared_ptr<LQChatToolView> chatToolViewForBarChatWithFrame(const QRectF &frame);

    static ui::Image imageForToolButtonType(int type, bool isSelect);

    const std::vector<std::shared_ptr<ui::Button>> &leftTools() const { return m_left; }
    const std::vector<std::shared_ptr<ui::Button>> &rightTools() const { return m_right; }
    ui::Button *buttonForType(int type) const;

    std::function<void(int type)> clickAction;

    // Clears every selection but a left @ button's, and stops the flips.
    void resetAllButtons();
    // Disables the first button of each type (left group first); for good.
    void disableBtnWithTypeArray(const std::vector<int> &types);
    // The left group slides in from the right, one button after another.
    void appearWithAnimation();

    void onClickToolButton(ui::Button &button);

private:
    std::shared_ptr<ui::Button> buttonWithFrame(const QRectF &frame, int type);
    qreal buttonWidth() const;

    std::vector<std::shared_ptr<ui::Button>> m_left;
    std::vector<std::shared_ptr<ui::Button>> m_right;
};
