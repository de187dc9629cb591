#pragma once

#include "LQGiftAnimation.h"

// A site-wide gift broadcast across the room: the sender strip on the top
// edge with the broadcast's text, and the gift's picture flying from the
// right edge to the left (6.75 s in all). Reports its end once, only while
// still on screen; a banner taken away early reports nothing.
class LQGlobalGiftAnimation : public LQGiftAnimation
{
public:
    static constexpr qreal kPictureSize = 80;
    static constexpr qreal kFlyDelaySec = 0.5;
    static constexpr qreal kFlySec = 6.0;
    static constexpr qreal kCloseSec = 0.25;

    explicit LQGlobalGiftAnimation(const QRectF &frame = {});

    // The banner shows broadcasts only.
    void setupAnimationModel(const LQGiftAnimationModel::Ptr &) override { }
    void setupAnimationDict(const QVariantMap &dict) override;
    void startGiftAnimation() override;
    void removeGiftAnimation() override;

    ui::ImageView *giftImageView() const { return m_giftImageView.get(); }
    // The flying picture's name for a broadcast's gid; empty for none.
    static QString pictureForGid(const QVariant &gid);

private:
    void close();

    std::shared_ptr<ui::ImageView> m_giftImageView;
};
