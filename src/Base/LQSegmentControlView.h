#pragma once

#include "Image.h"
#include "View.h"

#include <QColor>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{
class Button;
class KeyframeAnimation;
} // namespace ui

// A bar of text items centred in its frame with a short coloured underline
// under the selected one and an optional image button at the right end. A
// tap selects an item, slides the underline, bounces the item and reports
// its index; the image button reports kRightButtonIndex and selects nothing.
class LQSegmentControlView : public ui::View
{
public:
    using Ptr = std::shared_ptr<LQSegmentControlView>;
    static constexpr qint64 kRightButtonIndex = 55;

    explicit LQSegmentControlView(const QRectF &frame = {});
    LQSegmentControlView(const QRectF &frame, const QStringList &items);

    void setItemTitleColor(const QColor &color, unsigned state); // a ui::Control::State
    void setRightButtonImage(const ui::Image &image);
    // Exactly what a tap on that item does, callback included; an index
    // that names no item is ignored.
    void setSelectedItem(qint64 index);
    void selectItem(ui::Button *button);
    // Bounces a view; anything else is ignored.
    static void addAnimationShakeToView(ui::View *view);
    void lay_outSubviews();

    QStringList &items() { return m_items; }
    const std::vector<std::shared_ptr<ui::Button>> &itemBtns() const { return m_itemBtns; }
    ui::View &underLine() { return *m_underLine; }
    ui::Button &rightBtn();
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal size) { m_fontSize = size; }
    qreal space() const { return m_space; }
    void setSpace(qreal space) { m_space = space; }
    qreal btnTotalLength() const { return m_btnTotalLength; }
    qreal btnX() const { return m_btnX; }
    bool isAnimatedSlide() const { return m_isAnimatedSlide; }
    void setIsAnimatedSlide(bool spring) { m_isAnimatedSlide = spring; }
    std::function<void(qint64)> SELECTITEMBLOCK;
    // Kept for callers; they change nothing here.
    bool iscircular = false;
    qint64 seleIndex = 0;
    std::shared_ptr<ui::KeyframeAnimation> moveAnimation;

private:
    void buildItems();
    void slideUnderLine(qreal centerX);

    QStringList m_items;
    std::vector<std::shared_ptr<ui::Button>> m_itemBtns;
    ui::Button *m_lastBtn = nullptr;
    std::shared_ptr<ui::View> m_underLine;
    std::shared_ptr<ui::Button> m_rightBtn;
    qreal m_fontSize = 16;
    qreal m_space = 9;
    qreal m_btnTotalLength = 0;
    qreal m_btnX = 0;
    bool m_isAnimatedSlide = false;
};
