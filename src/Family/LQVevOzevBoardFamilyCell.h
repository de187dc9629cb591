#pragma once

#include "LQRowText.h"

#include "AttributedString.h"
#include "TableViewCell.h"

#include <memory>

namespace ui
{
class Button;
class ImageView;
class Label;
class LayoutLabel;
} // namespace ui
class LQRoundRectLabel;

// One family of the family board below its head: the place ("--" without
// one), the round logo, the name, the host with the host's level badge and
// the change of place against last week. The name and the host are laid out
// into the row's Texts, which the board keeps per row, so a reused cell shows
// a row it has shown before without measuring again.
class LQVevOzevBoardFamilyCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "LQVevOzevBoardFamilyCell";

    explicit LQVevOzevBoardFamilyCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    // The texts of one row.
    struct Texts {
        LQRowText name;
        LQRowText host;
    };

    // texts: the row's own, kept by the board; without, the cell's, laid
    // out again for each row.
    void setupCellWithRank(const QString &rank, const QString &familyLogo,
        const QString &familyName, const QString &hostName, const QString &lev,
        const QString &level, const QString &score, std::shared_ptr<Texts> texts = nullptr);

    ui::Label &rankLabel() const { return *m_rankLabel; }
    ui::ImageView &familyLogoImageView() const { return *m_familyLogoImageView; }
    ui::LayoutLabel &familyNameLabel() const { return *m_familyNameLabel; }
    ui::LayoutLabel &familyHostLabel() const { return *m_familyHostLabel; }
    LQRoundRectLabel &levelLabel() const { return *m_levelLabel; }
    ui::Button &scoreBtn() const { return *m_scoreBtn; }

    void layoutSubviews() override;

private:
    // Lays the name and the host out into texts (what is laid out there for
    // the same is kept).
    void layOutTexts(Texts &texts) const;

    std::shared_ptr<ui::Label> m_rankLabel;
    std::shared_ptr<ui::ImageView> m_familyLogoImageView;
    std::shared_ptr<ui::LayoutLabel> m_familyNameLabel;
    std::shared_ptr<ui::LayoutLabel> m_familyHostLabel;
    std::shared_ptr<LQRoundRectLabel> m_levelLabel;
    std::shared_ptr<ui::Button> m_scoreBtn;
    std::shared_ptr<ui::View> m_separator;
    std::shared_ptr<Texts> m_texts;
    QString m_name;
    ui::AttributedString m_host;
};
