#pragma once

#include "LQBoardModel.h"

#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQRoundRectLabel;

// A guardian's row of the guardian popup: the place on its light, the round
// face with a ring and the level icon at its corner, the nickname in the
// level's colour (white for "000000" and without a level), the lev badge and
// the score ending at 0.808 of the screen's width less 16.
class LQGuardianListCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "LQGuardianListTableViewCell";
    static constexpr qreal kHeight = 50;

    explicit LQGuardianListCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    void setupCellWithModel(const std::shared_ptr<LQBoardModel> &model);

    ui::Label &rankLabel() const { return *m_rankLabel; }
    ui::ImageView &faceImageView() const { return *m_faceImageView; }
    ui::ImageView &levelImageView() const { return *m_levelImageView; }
    ui::Label &nicknameLabel() const { return *m_nicknameLabel; }
    LQRoundRectLabel &levLabel() const { return *m_levLabel; }
    ui::Label &scoreLabel() const { return *m_scoreLabel; }
    // The ring's colour; transparent while the row has none.
    QColor ringColor() const;

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_lightImageView;
    std::shared_ptr<ui::Label> m_rankLabel;
    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::ImageView> m_levelImageView;
    std::shared_ptr<ui::Label> m_nicknameLabel;
    std::shared_ptr<LQRoundRectLabel> m_levLabel;
    std::shared_ptr<ui::Label> m_scoreLabel;
};
