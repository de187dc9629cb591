#pragma once

#include "CollectionViewCell.h"
#include "LQVevOzevAnchorModel.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQLiveAnimateImageView;

// A room as a grid card: the anchor's picture, the live mark and a name strip.
// The latest card shows the level beside the name; the nearby card the sex and
// the distance in kilometres under it.
class LQLastedCollectionViewCell : public ui::CollectionViewCell
{
public:
    static constexpr auto kLatestReuseId = "homeCell";
    static constexpr auto kNearbyReuseId = "nearbyCell";

    explicit LQLastedCollectionViewCell(bool nearby);

    void setModel(const std::shared_ptr<LQVevOzevAnchorModel> &model);
    const std::shared_ptr<LQVevOzevAnchorModel> &model() const { return m_model; }

    ui::Label &nikeName() const { return *m_nikeName; }
    ui::Label &distanceLb() const { return *m_distanceLb; }
    ui::Label &sexLb() const { return *m_sexLb; }
    bool showsLiveMark() const;

    // "1.50km" for 1500 metres; "0.00km" for none.
    static QString distanceText(const QString &metres);

    void layoutSubviews() override;

private:
    bool m_nearby;
    std::shared_ptr<LQVevOzevAnchorModel> m_model;
    std::shared_ptr<ui::ImageView> m_bgImageView;
    std::shared_ptr<LQLiveAnimateImageView> m_animateView;
    std::shared_ptr<ui::View> m_nikeNameBgView;
    std::shared_ptr<ui::Label> m_nikeName;
    std::shared_ptr<ui::Label> m_levBtn;
    std::shared_ptr<ui::Label> m_sexLb;
    std::shared_ptr<ui::Label> m_distanceLb;
};
