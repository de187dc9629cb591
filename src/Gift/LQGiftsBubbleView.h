#pragma once

#include "Image.h"
#include "LQGiftBubbleModel.h"
#include "RunLoop.h"
#include "View.h"

#include <functional>

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQGiftNumberView;
class LQNameLevelView;
class LQUserHeaderView;

// One older gift bubble: the sender's head, name and level, the gift's name
// and picture, and its count, which pops from 2.5 times its size. A first gift
// slides in, a combo step shows at once; the bubble slides out 3.0 s after it
// was made. ViewAppearBlock hears 0 when the pop has ended and 1 when the
// bubble goes with its event.
class LQGiftsBubbleView : public ui::View
{
public:
    static constexpr qreal kWidth = 240;
    static constexpr qreal kHeight = 57;
    static constexpr qint64 kLifeMs = 3000;
    static constexpr qreal kSlideSec = 0.25;
    static constexpr qreal kPopSec = 0.3;
    enum AppearState { Appeared = 0, Removed = 1 };

    explicit LQGiftsBubbleView(const QRectF &frame = {});

    void showView();
    void showViewWithAnimated(bool animated);
    void updateGiftsNumber(qint64 count);
    void removeView();
    void removeViewWithAnimated(bool animated);
    // "x" and the digits side by side in one picture; null for a negative count.
    static ui::Image getGiftNumberImageWithNumber(qint64 count);

    LQGiftBubbleModel::Ptr dataModel;
    bool isAppearing = false;
    std::function<void(int state)> ViewAppearBlock;
    qreal biggestScale = 2.5;

    ui::View &contentView() const { return *m_contentView; }
    ui::ImageView &sendImageView() const { return *m_sendImageView; }
    LQNameLevelView &nameLevelView() const { return *m_nameLevelView; }
    ui::Label &giftsNameLabel() const { return *m_giftsNameLabel; }
    LQGiftNumberView &numberImageView() const { return *m_numberImageView; }

private:
    std::weak_ptr<LQGiftsBubbleView> weakSelf();

    std::shared_ptr<ui::View> m_giftsBubbleView;
    std::shared_ptr<ui::View> m_contentSuperView;
    std::shared_ptr<ui::View> m_contentView;
    std::shared_ptr<ui::ImageView> m_sendImageView;
    std::shared_ptr<LQUserHeaderView> m_headerView;
    std::shared_ptr<LQNameLevelView> m_nameLevelView;
    std::shared_ptr<ui::Label> m_giftsNameLabel;
    std::shared_ptr<ui::ImageView> m_giftsImageView;
    std::shared_ptr<LQGiftNumberView> m_numberImageView;
    platform::TimerHandle m_removeTimer;
};
