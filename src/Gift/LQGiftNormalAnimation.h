#pragma once

#include "LQGiftAnimationModel.h"
#include "View.h"

#include <functional>

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQGiftNumberView;
class LQNameLevelView;

// The combo banner of one of the display centre's two tracks: the sender's
// face, nickname with level badge, the gift's picture and name, and the count
// in digit pictures, which pops each time a banner is shown. Made for one
// number: the first of a combo slides in from the left, later ones only pop.
// It tells its owner through ViewAppearBlock: 0 when the pop has finished, 1
// when it is taken away still holding its event. It takes itself away 3.0 s
// after it was shown.
class LQGiftNormalAnimation : public ui::View
{
public:
    using Ptr = std::shared_ptr<LQGiftNormalAnimation>;
    static constexpr qint64 kStayMs = 3000;
    static constexpr qreal kSlideInSec = 0.25;
    static constexpr qreal kSlideOutSec = 0.25;
    static constexpr qreal kDefaultBiggestScale = 2.5;

    explicit LQGiftNormalAnimation(const QRectF &frame = {});

    // Slides in exactly when the event's count is 1.
    void showView();
    void showViewWithAnimated(bool animated);
    // The count pop from scale (below 1 counts as 2.5); the flag has no effect.
    void updateGiftViewWithBiggestScale(qreal scale, bool animate);
    void removeView() { removeViewWithAnimated(true); }
    void removeViewWithAnimated(bool animated);

    bool isAppearing() const { return m_isAppearing; }
    qreal biggestScale = 0;
    qreal normalScale = 1.0;
    std::function<void(int state)> ViewAppearBlock;
    LQGiftAnimationModel::Ptr dataModel;

    ui::ImageView *bgView() const { return m_bgView.get(); }
    ui::ImageView *faceImageView() const { return m_faceImageView.get(); }
    ui::Label *giftNameLabel() const { return m_giftNameLabel.get(); }
    LQNameLevelView *nameLevelView() const { return m_nameLevelView.get(); }
    ui::ImageView *giftImageView() const { return m_giftImageView.get(); }
    LQGiftNumberView *numberView() const { return m_numberView.get(); }
    // Where the count was laid out; the pop keeps it 20 or 10 points left of here.
    QPointF numberViewHome() const { return m_numberHome; }

private:
    void finishRemoval();
    Ptr self() { return std::static_pointer_cast<LQGiftNormalAnimation>(shared_from_this()); }

    bool m_isAppearing = false;
    QPointF m_numberHome;
    std::shared_ptr<ui::ImageView> m_bgView;
    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::Label> m_giftNameLabel;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
    std::shared_ptr<ui::ImageView> m_giftImageView;
    std::shared_ptr<LQGiftNumberView> m_numberView;
};
