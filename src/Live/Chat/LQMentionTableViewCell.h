#pragma once

#include "OnlineUserInfoModel.h"
#include "TableViewCell.h"

class LQSexAgeStarView;
namespace ui
{
class Button;
class Label;
} // namespace ui

// One online user of the mention picker: the round head, the nickname and
// the sex and age badge, over a thin line.
class LQMentionTableViewCell : public ui::TableViewCell
{
public:
    static constexpr qreal kRowHeight = 80;

    explicit LQMentionTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = {});

    void setupCellWithModel(const OnlineUserInfoModel &user);

    ui::Button &portraitBtn() const { return *m_portraitBtn; }
    ui::Label &nicknameLabel() const { return *m_nicknameLabel; }
    LQSexAgeStarView &sexAgeView() const { return *m_sexAgeView; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Button> m_portraitBtn;
    std::shared_ptr<ui::Label> m_nicknameLabel;
    std::shared_ptr<LQSexAgeStarView> m_sexAgeView;
    std::shared_ptr<ui::View> m_separator;
};
