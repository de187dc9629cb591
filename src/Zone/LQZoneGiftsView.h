#pragma once

#include "View.h"

#include <QList>

#include <functional>
#include <vector>

class LQZoneGiftModel;

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// The gifts bar below the photo wall: the first gifts the box holds between
// its title and the way to the box; a tap anywhere on it runs clickBlock.
class LQZoneGiftsView : public ui::View
{
public:
    explicit LQZoneGiftsView(const QRectF &frame = {});

    std::function<void()> clickBlock;
    void onButtonClickAction();
    ui::Button *button() const { return m_button.get(); }
    // The gifts received, in the box's order; the bar shows the first few.
    void setGifts(const QList<std::shared_ptr<LQZoneGiftModel>> &gifts);
    static constexpr int kMostShown = 4;
    // The pictures shown, in order (tests look).
    const std::vector<std::shared_ptr<ui::ImageView>> &giftImageViews() const
    {
        return m_giftImageViews;
    }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_button;
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_arrowLabel;
    std::vector<std::shared_ptr<ui::ImageView>> m_giftImageViews;
};
