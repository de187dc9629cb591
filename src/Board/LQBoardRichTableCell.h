#pragma once

#include "LQBoardModel.h"

#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQSexAgeButton;

// A guardian's row of the guard board: the place (its text and crown set by
// the page), the round face, the name with sex and age, and the score.
class LQBoardRichTableCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "cell";

    explicit LQBoardRichTableCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    void setBoardmodel(const std::shared_ptr<LQBoardModel> &model);
    const std::shared_ptr<LQBoardModel> &boardmodel() const { return m_boardmodel; }

    ui::Label &rankNum() const { return *m_rankNum; }
    ui::ImageView &userIcon() const { return *m_userIcon; }
    ui::ImageView &crown() const { return *m_crown; }
    ui::Label &name() const { return *m_name; }
    LQSexAgeButton &sexButton() const { return *m_sexButton; }
    ui::Label &wealth() const { return *m_wealth; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQBoardModel> m_boardmodel;
    // The smaller of 1 and the screen's height over 677.
    qreal m_size = 1;
    std::shared_ptr<ui::Label> m_rankNum;
    std::shared_ptr<ui::ImageView> m_userIcon;
    std::shared_ptr<ui::ImageView> m_crown;
    std::shared_ptr<ui::Label> m_name;
    std::shared_ptr<LQSexAgeButton> m_sexButton;
    std::shared_ptr<ui::Label> m_wealth;
};
