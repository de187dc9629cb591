/*
 * Declares the row that LQFamilyDetailView registers, dequeues and fills for each member. The list
 * passes in the place as text, since the model is not asked for it, and the cell keeps the model
 * it was last given.
 */
#pragma once

#include "LQFamilyModel.h"

#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// One member of a family's detail: place, head, level badge, nickname in the
// level's colour (white levels in black), level text and charm.
class LQFamilyDetailMemberCell : public ui::TableViewCell
{
public:
    // Registration and dequeuing both use this id; the list's cast to this class relies on the two
    // matching.
    static constexpr auto kReuseId = "LQFamilyDetailMemberCell";

    explicit LQFamilyDetailMemberCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    // Call it each time a cell is dequeued. A null model clears the pictures and the stored model.
    void setupCellWithModel(const std::shared_ptr<LQFamilyModel> &model, const QString &rank);

    const std::shared_ptr<LQFamilyModel> &model() const { return m_model; }
    ui::Label &rankLabel() const { return *m_rankLabel; }
    ui::ImageView &faceImageView() const { return *m_faceImageView; }
    ui::ImageView &levelImageView() const { return *m_levelImageView; }
    ui::Label &nicknameLabel() const { return *m_nicknameLabel; }
    ui::Label &levLabel() const { return *m_levLabel; }
    ui::Label &scoreLabel() const { return *m_scoreLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQFamilyModel> m_model;
    std::shared_ptr<ui::Label> m_rankLabel;
    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::ImageView> m_levelImageView;
    std::shared_ptr<ui::Label> m_nicknameLabel;
    std::shared_ptr<ui::Label> m_levLabel;
    std::shared_ptr<ui::Label> m_scoreLabel;
    std::shared_ptr<ui::View> m_separator;
};
