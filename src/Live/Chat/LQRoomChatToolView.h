#pragma once

#include "Image.h"
#include "View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui
{
class Button;
class ImageView;
} // namespace ui

// The tool buttons along the bottom of the room text chat's input area:
// text, emotion and photo on the left; share, red packet and gift on the
// right. A tap reports the button's type; the owner marks buttons selected.
// A ban disables the left group only, so share, red packet and gift stay.
class LQRoomChatToolView : public ui::View
{
public:
    enum ToolType { Text = 1, Photo = 2, Emotion = 3, Share = 4, RedPacket = 5, Gift = 6 };
    static constexpr qreal kHeight = 60;

    explicit LQRoomChatToolView(const QRectF &frame);

    // The plain picture of a type, or its selected one; none outside 1 to 6.
    static ui::Image imageForToolBtnType(int type, bool isSelect);

    std::function<void(int type)> clickHandler;

    ui::ImageView &bgView() const { return *m_bgView; }
    // In creation order: the left group from the left edge, the right group
    // from the right edge inwards.
    const std::vector<std::shared_ptr<ui::Button>> &leftBtnArr() const { return m_leftBtnArr; }
    const std::vector<std::shared_ptr<ui::Button>> &rightBtnArr() const { return m_rightBtnArr; }
    // The button of a type, or nullptr.
    ui::Button *buttonOfType(int type) const;

    std::shared_ptr<ui::Button> createToolBtnWithType(int type);
    void resetAllBtn();
    void setBtnOfType(int type, bool selected);
    void setBanned();
    void cancleBanned();

private:
    void layoutLeftGroup(const std::vector<int> &types);
    void layoutRightGroup(const std::vector<int> &types);

    std::shared_ptr<ui::ImageView> m_bgView;
    std::vector<std::shared_ptr<ui::Button>> m_leftBtnArr;
    std::vector<std::shared_ptr<ui::Button>> m_rightBtnArr;
};
