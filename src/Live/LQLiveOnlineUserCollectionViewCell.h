#pragma once

#include "CollectionViewCell.h"

namespace ui
{
class ImageView;
}
class LQUserHeaderView;
class OnlineUserInfoModel;

// One head of the room header's strip: the picture ringed by the level, the
// guardian's crown and the new-user mark.
class LQLiveOnlineUserCollectionViewCell : public ui::CollectionViewCell
{
public:
    static constexpr auto kReuseId = "cell";

    LQLiveOnlineUserCollectionViewCell();

    void setUser(const OnlineUserInfoModel &user, const QString &guardUid);

    LQUserHeaderView &headPicImageView() const { return *m_headPicImageView; }
    ui::ImageView &crownIcon() const { return *m_crownIcon; }
    ui::ImageView &iconNewUser() const { return *m_iconNewUser; }

    void layoutSubviews() override;

private:
    std::shared_ptr<LQUserHeaderView> m_headPicImageView;
    std::shared_ptr<ui::ImageView> m_crownIcon;
    std::shared_ptr<ui::ImageView> m_iconNewUser;
};
