#pragma once

#include "LQGiftDataModel.h"
#include "LQGiftModel.h"
#include "LQLevelDataModel.h"
#include "TableViewCell.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQNameLevelView;

// One received gift: the sender's round head in a ring of the level's colour,
// the level icon, the name with its badge, what was sent and gained, and the
// send time. The separator starts leadingConstraint past the head's right
// edge; the list moves it for the first and last rows.
class LQYaoXinGitTableViewCell : public ui::TableViewCell
{
public:
    static constexpr auto kReuseId = "cell";
    static constexpr int kTopLineTag = 155;
    static constexpr qreal kHeadSide = 44;
    static constexpr qreal kHeadX = 8;

    explicit LQYaoXinGitTableViewCell(
        const QString &reuseIdentifier = QString::fromLatin1(kReuseId));

    // "送您[name x num],您获得[currency+gain]" when the catalogue entry names a
    // gain currency (2 coins, 3 diamonds, 4 coupons) and a price, else the
    // short "送您[name x num]".
    static QString giftDetailText(const LQGiftModel &gift, const LQGiftDataModel *entry);

    void setGiftModel(const std::shared_ptr<LQGiftModel> &model);
    const std::shared_ptr<LQGiftModel> &giftModel() const { return m_giftModel; }
    const std::shared_ptr<LQLevelDataModel> &levelModel() const { return m_levelModel; }

    ui::ImageView &userPicView() const { return *m_userPicView; }
    ui::ImageView &levelIcon() const { return *m_levelIcon; }
    LQNameLevelView &levelName() const { return *m_levelName; }
    ui::Label &giftDetail() const { return *m_giftDetail; }
    ui::Label &duration() const { return *m_duration; }
    ui::View &separator() const { return *m_separator; }
    qreal leadingConstraint = kHeadX;
    // Overrides the separator's width (the last row spans the screen); 0 keeps it to the right
    // edge.
    qreal separatorWidth = 0;

    void layoutSubviews() override;

private:
    std::shared_ptr<LQGiftModel> m_giftModel;
    std::shared_ptr<LQLevelDataModel> m_levelModel;
    std::shared_ptr<ui::ImageView> m_userPicView;
    std::shared_ptr<ui::ImageView> m_levelIcon;
    std::shared_ptr<LQNameLevelView> m_levelName;
    std::shared_ptr<ui::Label> m_giftDetail;
    std::shared_ptr<ui::Label> m_duration;
    std::shared_ptr<ui::View> m_separator;
    QString m_loadedFace;
};
