#pragma once

#include "LQZoneRankModel.h"
#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// One row of the experience ranking: the place (TOP1 to TOP3 set apart),
// the head ringed in the level's colour, the level icon, the name in the
// level's colour and "Lv." with the score.
class LQZoneMyRankCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("myRankCellReuseIdentifier");

    explicit LQZoneMyRankCell(const QString &reuseIdentifier);

    void setupCellWithModel(const std::shared_ptr<LQZoneRankModel> &model);
    void setupCellWithNickname(const QString &nickname, const QString &face, const QString &rank,
        const QString &score, const QString &level);
    void clearCell();

    const std::shared_ptr<LQZoneRankModel> &model() const { return m_model; }
    ui::Label *rankLabel() const { return m_rankLabel.get(); }
    ui::ImageView *faceImg() const { return m_faceImg.get(); }
    ui::ImageView *levelImg() const { return m_levelImg.get(); }
    ui::Label *nicknameLabel() const { return m_nicknameLabel.get(); }
    ui::Label *rankScoreLabel() const { return m_rankScoreLabel.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQZoneRankModel> m_model;
    std::shared_ptr<ui::Label> m_rankLabel;
    std::shared_ptr<ui::ImageView> m_faceImg;
    std::shared_ptr<ui::ImageView> m_levelImg;
    std::shared_ptr<ui::Label> m_nicknameLabel;
    std::shared_ptr<ui::Label> m_rankScoreLabel;
};
