#pragma once

#include "TableViewCell.h"

namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui
class LQRoundRectLabel;

// One family of the family board below its head: the place ("--" without
// one), the round logo, the name, the host with the host's level badge and
// the change of place against last week.
class LQVevOzevBoardFamilyCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "LQVevOzevBoardFamilyCell";

    explicit LQVevOzevBoardFamilyCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    void setupCellWithRank(const QString &rank, const QString &familyLogo,
        const QString &familyName, const QString &hostName, const QString &lev,
        const QString &level, const QString &score);

    ui::Label &rankLabel() const { return *m_rankLabel; }
    ui::ImageView &familyLogoImageView() const { return *m_familyLogoImageView; }
    ui::Label &familyNameLabel() const { return *m_familyNameLabel; }
    ui::Label &familyHostLabel() const { return *m_familyHostLabel; }
    LQRoundRectLabel &levelLabel() const { return *m_levelLabel; }
    ui::Button &scoreBtn() const { return *m_scoreBtn; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_rankLabel;
    std::shared_ptr<ui::ImageView> m_familyLogoImageView;
    std::shared_ptr<ui::Label> m_familyNameLabel;
    std::shared_ptr<ui::Label> m_familyHostLabel;
    std::shared_ptr<LQRoundRectLabel> m_levelLabel;
    std::shared_ptr<ui::Button> m_scoreBtn;
    std::shared_ptr<ui::View> m_separator;
};
