#pragma once

#include "View.h"

namespace ui
{
class Label;
}

// What a broadcast from the bar chat costs: a diamond and the count.
class LQChatDiamondCostView : public ui::View
{
public:
    LQChatDiamondCostView(const QRectF &frame, long diamondCount);

    ui::Label &diamondCountLabel() const { return *m_count; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_count;
    std::shared_ptr<ui::View> m_diamond;
};
