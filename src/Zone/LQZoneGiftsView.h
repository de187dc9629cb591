#pragma once

#include "View.h"

#include <functional>

namespace ui
{
class Button;
class Label;
} // namespace ui

// The gifts bar below the photo wall; a tap anywhere on it runs clickBlock.
class LQZoneGiftsView : public ui::View
{
public:
    explicit LQZoneGiftsView(const QRectF &frame = {});

    std::function<void()> clickBlock;
    void onButtonClickAction();
    ui::Button *button() const { return m_button.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_button;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_arrowLabel;
};
