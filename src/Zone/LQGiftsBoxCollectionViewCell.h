/*
 * Declares a reusable collection cell that owns its picture and label views and is refilled
 * through setData.
 */
#pragma once

#include "CollectionViewCell.h"
#include "LQZoneGiftModel.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui

// One received gift: its picture, the small second picture and "x<count>".
class LQGiftsBoxCollectionViewCell : public ui::CollectionViewCell
{
public:
    static inline const QString kReuseId = QStringLiteral("LQGiftsBoxCollectionViewCell");

    LQGiftsBoxCollectionViewCell();

    void setData(const std::shared_ptr<LQZoneGiftModel> &model);
    // Static, so the count text can be made without a cell.
    static QString countText(const QString &num);

    // The getters lend raw pointers that are valid as long as the cell is.
    ui::ImageView *giftImageView() const { return m_giftImageView.get(); }
    ui::ImageView *subImageView() const { return m_subImageView.get(); }
    ui::Label *numLabel() const { return m_numLabel.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_giftImageView;
    std::shared_ptr<ui::ImageView> m_subImageView;
    std::shared_ptr<ui::Label> m_numLabel;
};
