#pragma once

#include "View.h"

#include <functional>

namespace ui
{
class Button;
}

// The recharge screen's two tabs, "苹果支付" (0) and "其它支付" (1), with a
// 3-point underline under the selected one. A tap moves the underline in
// 0.35 s and then reports the tab, also when it was already selected.
class LQPaymentSegmentView : public ui::View
{
public:
    static constexpr qreal kLineHeight = 3;
    static constexpr qreal kAnimationSec = 0.35;
    using TabClickBlock = std::function<void(int index)>;

    explicit LQPaymentSegmentView(const QRectF &frame);

    void setTabClickBlock(TabClickBlock block) { m_tabClickBlock = std::move(block); }
    // What a tap on a tab does.
    void btnclick(int index);

    ui::Button *leftBtn() const { return m_leftBtn.get(); }
    ui::Button *rightBtn() const { return m_rightBtn.get(); }
    ui::View *segLineView() const { return m_segLineView.get(); }

private:
    std::shared_ptr<ui::Button> m_leftBtn;
    std::shared_ptr<ui::Button> m_rightBtn;
    std::shared_ptr<ui::View> m_segLineView;
    TabClickBlock m_tabClickBlock;
};
