/*
 * Declares a reusable table row whose views are built once in the constructor and refilled by
 * setModel each time the row is given another user.
 */
#pragma once

#include "LQFriendInfosTableModel.h"
#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQSexAgeButton;

// One follower: the round head picture, the remark name (else the nickname)
// and the sex-and-age badge.
class LQSubscribeTableViewCell : public ui::TableViewCell
{
public:
    // The table must register and dequeue the cell under this same id.
    static inline const QString kReuseId = QStringLiteral("cell");

    explicit LQSubscribeTableViewCell(
        Style style = Style::Default, const QString &reuseIdentifier = kReuseId);

    void setModel(const std::shared_ptr<LQFriendInfosTableModel> &model);
    const std::shared_ptr<LQFriendInfosTableModel> &model() const { return m_model; }

    // These references point to views the cell owns, so they must not be kept longer than the
    // cell.
    ui::ImageView &headPicImageView() const { return *m_headPicImageView; }
    ui::Label &nameLabel() const { return *m_nameLabel; }
    LQSexAgeButton &sexAgeStarView() const { return *m_sexAgeStarView; }

    void layoutSubviews() override;

private:
    // Shared ownership keeps the model alive here even after the list that supplied it lets go.
    std::shared_ptr<LQFriendInfosTableModel> m_model;
    std::shared_ptr<ui::ImageView> m_headPicImageView;
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<LQSexAgeButton> m_sexAgeStarView;
    std::shared_ptr<ui::View> m_separator;
};
