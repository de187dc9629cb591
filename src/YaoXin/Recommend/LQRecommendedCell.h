#pragma once

#include "CollectionViewCell.h"
#include "LQRecommendedModel.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// One anchor of the grid: picture, name (in the level's colour unless that is
// white or the level is 0) and the chosen mark, which the grid sets.
class LQRecommendedCell : public ui::CollectionViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("recommendedCellReuseIdentifier");

    explicit LQRecommendedCell(const QRectF &frame = {});

    // An empty record only logs; the cell keeps what it showed.
    void setupCellWithModel(const LQRecommendedPtr &model);
    bool isChosen() const { return m_isChosen; }
    void setIsChosen(bool chosen);
    const LQRecommendedPtr &model() const { return m_model; }

    ui::ImageView &faceImg() const { return *m_faceImg; }
    ui::ImageView &choosenImgView() const { return *m_choosenImgView; }
    ui::Label &nicknameLabel() const { return *m_nicknameLabel; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_faceImg;
    std::shared_ptr<ui::ImageView> m_choosenImgView;
    std::shared_ptr<ui::Label> m_nicknameLabel;
    LQRecommendedPtr m_model;
    bool m_isChosen = false;
};
