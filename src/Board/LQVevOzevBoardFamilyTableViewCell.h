#pragma once

#include "TableViewCell.h"

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// A family's row of the family ranking: the place, the round logo, the name
// and a button showing how the place changed since last week (arrow and size).
class LQVevOzevBoardFamilyTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "boardFamilyCellReuseIdentifier";

    explicit LQVevOzevBoardFamilyTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    // A signed place change: the arrow, the size (none when unchanged) and
    // its colour.
    void setupWithRank(const QString &rank, const QString &logo, const QString &name, int comrank);

    ui::Label &rankLabel() const { return *m_rankLabel; }
    ui::ImageView &faceImageView() const { return *m_faceImageView; }
    ui::Label &nameLabel() const { return *m_nameLabel; }
    ui::Button &scoreBtn() const { return *m_scoreBtn; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_rankLabel;
    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<ui::Button> m_scoreBtn;
};
