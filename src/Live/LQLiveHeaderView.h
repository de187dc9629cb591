#pragma once

#include "LQNotificationObserver.h"
#include "View.h"

#include <functional>
#include <memory>

namespace ui
{
class Button;
class Control;
class GradientLayer;
class ImageView;
class Label;
} // namespace ui
class LQBaseModel;
class LQLiveOnlineUserCollectionView;

// The strip across the top of a live room: the anchor's head, nickname in
// the level's colour and level icon, the online count, the bond total on a
// stretched badge, the follow button (width 0 hides it) and the online users.
// The room record is any record with owner, face, nickName, level and bonds.
class LQLiveHeaderView : public ui::View
{
public:
    static constexpr qreal kHeight = 115;
    static constexpr qreal kLikeBtnShownWidth = 35;
    // The live screen's close button sits at the row's right end; the strip
    // of online users stops before it.
    static constexpr qreal kCloseButtonSide = 40;

    explicit LQLiveHeaderView(const QRectF &frame = {});
    ~LQLiveHeaderView() override;

    void setRoomInfoModel(std::shared_ptr<LQBaseModel> room);
    const std::shared_ptr<LQBaseModel> &roomInfoModel() const { return m_roomInfoModel; }
    // Collapses the follow button in 0.35 s.
    void dismissLikeBtn();
    void clearAllData();

    qreal likeBtnWidth() const { return m_likeBtnWidth; }
    void setLikeBtnWidth(qreal width);

    std::function<void()> userInfoClick;
    std::function<void(ui::Control &)> bondsClick;
    std::function<void()> likeBtnBlock;

    ui::ImageView &headPicImageView() const { return *m_headPicImageView; }
    ui::Label &nicknameLabel() const { return *m_nicknameLabel; }
    ui::ImageView &levelImageView() const { return *m_levelImageView; }
    ui::Label &onlineUserCount() const { return *m_onlineUserCount; }
    ui::Button &bondsImageView() const { return *m_bondsButton; }
    ui::Label &boundsCountLabel() const { return *m_boundsCountLabel; }
    ui::Button &likeBtn() const { return *m_likeBtn; }
    ui::Button &goldAddBtn() const { return *m_goldAddBtn; }
    LQLiveOnlineUserCollectionView &usersCollectionView() const { return *m_usersCollectionView; }
    const std::shared_ptr<LQLiveOnlineUserCollectionView> &usersCollectionViewPtr() const
    {
        return m_usersCollectionView;
    }
    ui::View &userCollectionBGView() const { return *m_userCollectionBGView; }
    ui::View &broacastView() const { return *m_broacastView; }

    void layoutSubviews() override;

private:
    void initUI();
    void onlineUserCountChange();
    void userInfoChanged();
    void headClick();
    void bondsTapped(ui::Control &control);

    std::shared_ptr<ui::View> m_grayBackView;
    std::shared_ptr<ui::ImageView> m_headPicImageView;
    std::shared_ptr<ui::Control> m_headButton;
    std::shared_ptr<ui::Label> m_nicknameLabel;
    std::shared_ptr<ui::ImageView> m_levelImageView;
    std::shared_ptr<ui::Label> m_onlineUserCount;
    std::shared_ptr<ui::Button> m_bondsButton;
    std::shared_ptr<ui::Label> m_boundsCountLabel;
    std::shared_ptr<ui::Button> m_likeBtn;
    std::shared_ptr<ui::Button> m_goldAddBtn;
    std::shared_ptr<ui::View> m_userCollectionBGView;
    std::shared_ptr<LQLiveOnlineUserCollectionView> m_usersCollectionView;
    std::shared_ptr<ui::GradientLayer> m_stripMask;
    std::shared_ptr<ui::View> m_broacastView;
    std::shared_ptr<LQBaseModel> m_roomInfoModel;
    qreal m_likeBtnWidth = 0;
    LQNotificationObserver m_countObserver;
    LQNotificationObserver m_ownInfoObserver;
};
