#pragma once

#include "LQZoneInfosModel.h"
#include "LQZoneTagButton.h"
#include "View.h"

#include <array>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui
class LQUserHeaderView;

// The charm and rich piece: the two values (tags 1 and 2), the user's
// guardian under a crown (tag 3: this user's guardians) and the rich
// guardian's face (tag 4: the users this user guards).
class LQCharmRichView : public ui::View
{
public:
    enum Tag { Charm = 1, Rich, Guardians, Guarded };

    explicit LQCharmRichView(const QRectF &frame = {});

    void updateViewWithModel(const std::shared_ptr<LQZoneInfosModel> &model);

    LQZoneClickBlock clickBlock;

    ui::Label *charmLabel() const { return m_charmLabel.get(); }
    ui::Label *richLabel() const { return m_richLabel.get(); }
    LQUserHeaderView *guardHeadView() const { return m_guardHeadView.get(); }
    LQUserHeaderView *richHeadView() const { return m_richHeadView.get(); }
    ui::ImageView *crownImageView() const { return m_crownImageView.get(); }
    ui::Button *buttonWithTag(int tag) const;

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_charmLabel;
    std::shared_ptr<ui::Label> m_richLabel;
    std::shared_ptr<LQUserHeaderView> m_guardHeadView;
    std::shared_ptr<LQUserHeaderView> m_richHeadView;
    std::shared_ptr<ui::ImageView> m_crownImageView;
    std::array<std::shared_ptr<ui::Label>, 4> m_captions;
    std::array<std::shared_ptr<ui::Button>, 4> m_buttons;
    // The faces shown, so a refill with the same figures loads nothing.
    QVariantMap m_shownGuard;
    QVariantMap m_shownRichGuard;
    bool m_filled = false;
};
