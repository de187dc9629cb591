#pragma once

#include "View.h"

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui
class LQNameLevelView;
class LQUserHeaderView;
class LQUserInfosModel;

// The drawer's header: the user's face ringed for the level over a blurred
// copy of it, the nickname with the level badge, the user number and the two
// balances.
class LQLeftFunctionTableHeaderView : public ui::View
{
public:
    static constexpr qreal kHeight = 200;

    explicit LQLeftFunctionTableHeaderView(const QRectF &frame);

    void setNumberAndBalances(const LQUserInfosModel &user);
    // Ring and badge colours come from the level table: set once it is had.
    void setFaceAndName(const LQUserInfosModel &user);

    ui::ImageView *backgroundImgView() const { return m_background.get(); }
    LQUserHeaderView *headPicView() const { return m_head.get(); }
    LQNameLevelView *nameView() const { return m_name.get(); }
    ui::Label *lqNumberLabel() const { return m_number.get(); }
    ui::Button *dimondBtn() const { return m_diamond.get(); }
    ui::Button *goldBtn() const { return m_gold.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> makeBalanceButton(const char *icon);

    std::shared_ptr<ui::ImageView> m_background;
    std::shared_ptr<ui::View> m_dim;
    std::shared_ptr<LQUserHeaderView> m_head;
    std::shared_ptr<LQNameLevelView> m_name;
    std::shared_ptr<ui::Label> m_number;
    std::shared_ptr<ui::Button> m_diamond;
    std::shared_ptr<ui::Button> m_gold;
};
