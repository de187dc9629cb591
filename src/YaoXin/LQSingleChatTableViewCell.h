#pragma once

#include "LQYaoXinCell.h"

namespace ui
{
class ImageView;
}

// Draws the message centre's fixed rows (gift awards, friend requests,
// official messages, notifications, recommended anchors) and the chat with
// the service account: a round head, a plain title, the official mark.
// Gift-award and friend-request rows take their counters as unread; the
// notification row shows at most "1".
class LQSingleChatTableViewCell : public LQYaoXinCell
{
public:
    explicit LQSingleChatTableViewCell(const QString &reuseIdentifier);

    void setModel(const std::shared_ptr<LQYaoXinModel> &model);

    ui::ImageView &headPicImageView() const { return *m_headPicImageView; }
    ui::Label &nameLabel() const { return *m_nameLabel; }
    ui::ImageView &officialIcon() const { return *m_officialIcon; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_headPicImageView;
    std::shared_ptr<ui::Label> m_nameLabel;
    std::shared_ptr<ui::ImageView> m_officialIcon;
};
