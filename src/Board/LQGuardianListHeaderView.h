#pragma once

#include "LQBoardModel.h"

#include "View.h"

#include <array>
#include <functional>

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// The guardian popup's podium: places 1 to 3, each a face, name, score, a
// capsule with the lev text and the rich level's icon, shown or hidden as a
// whole. Its buttons report by tag: -1 the help button, 0 to 2 the places.
class LQGuardianListHeaderView : public ui::View
{
public:
    static constexpr qreal kHeight = 300;
    static constexpr int kHelpTag = -1;

    struct Place {
        std::shared_ptr<ui::View> container;
        std::shared_ptr<ui::ImageView> headerImageView;
        std::shared_ptr<ui::Label> nameLabel;
        std::shared_ptr<ui::Label> richLabel;
        std::shared_ptr<ui::Button> onlineLevelButton;
        std::shared_ptr<ui::Button> richLevelButton;
        std::shared_ptr<ui::Button> button; // the place's tap, tagged with its index
    };

    explicit LQGuardianListHeaderView(const QRectF &frame);

    // Place 1 to 3; its guardian, or null to hide it.
    void setupPlace(int place, const std::shared_ptr<LQBoardModel> &model);
    void onButtonClickAction(ui::Button &sender);

    std::function<void(int tag)> clickBlock;

    const Place &place(int number) const { return m_places.at(number - 1); }
    ui::Button &helpButton() const { return *m_helpButton; }

    void layoutSubviews() override;

private:
    Place makePlace(int index);

    std::array<Place, 3> m_places;
    std::shared_ptr<ui::Button> m_helpButton;
};
