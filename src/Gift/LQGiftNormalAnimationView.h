#pragma once

#include "View.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQGiftNumberView;
class LQNameLevelView;

// An older gift banner that only lays out its parts on the background
// strip: the face, the word "送", the name with its level, the gift's name,
// its picture and the count.
class LQGiftNormalAnimationView : public ui::View
{
public:
    explicit LQGiftNormalAnimationView(const QRectF &frame = {});

    ui::ImageView &bgView() const { return *m_bgView; }
    ui::ImageView &faceImageView() const { return *m_faceImageView; }
    ui::ImageView &giveImageView() const { return *m_giveImageView; }
    ui::ImageView &giftImageView() const { return *m_giftImageView; }
    LQNameLevelView &nameLevelView() const { return *m_nameLevelView; }
    ui::Label &giftNameLabel() const { return *m_giftNameLabel; }
    LQGiftNumberView &numberView() const { return *m_numberView; }
    qreal normalScale = 1.0;

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> m_bgView;
    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::ImageView> m_giveImageView;
    std::shared_ptr<ui::ImageView> m_giftImageView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
    std::shared_ptr<ui::Label> m_giftNameLabel;
    std::shared_ptr<LQGiftNumberView> m_numberView;
};
