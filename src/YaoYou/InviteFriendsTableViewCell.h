#pragma once

#include "LQFriendInfosTableModel.h"
#include "TableViewCell.h"

class LQSexAgeStarView;
namespace ui
{
class Button;
class ImageView;
class Label;
} // namespace ui

// One friend on the invitation page: the round head, the nickname, the sex,
// age and star-sign badge and the choice mark.
class InviteFriendsTableViewCell : public ui::TableViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("cell");

    explicit InviteFriendsTableViewCell(const QString &reuseIdentifier);

    void setModel(const std::shared_ptr<LQFriendInfosTableModel> &model);
    const std::shared_ptr<LQFriendInfosTableModel> &model() const { return m_model; }
    void setIsSelected(bool selected);
    bool isSelected() const { return m_isSelected; }

    ui::Label &nameLabel() const { return *m_nameLabel; }
    QString selectImageName() const;

    void layoutSubviews() override;

private:
    std::shared_ptr<LQFriendInfosTableModel> m_model;
    bool m_isSelected = false;
    std::shared_ptr<ui::ImageView> m_headPicImage;
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<ui::Button> m_selectBtn;
    std::shared_ptr<LQSexAgeStarView> m_sexAgeStarView;
    std::shared_ptr<ui::View> m_separator;
};
