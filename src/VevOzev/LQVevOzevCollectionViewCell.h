#pragma once

#include "CollectionViewCell.h"
#include "LQVevOzevAnchorModel.h"
#include "RunLoop.h"

namespace ui
{
class ImageView;
class Label;
} // namespace ui
class LQLiveAnimateImageView;

// A spare grid card that grows the anchor's face picture out of its centre
// once it has loaded, then fades in the room's name and live mark. A picture
// the loader kept in memory shows at once, without growing.
class LQVevOzevCollectionViewCell : public ui::CollectionViewCell
{
public:
    static constexpr qint64 kGrowDelayMs = 300;
    static constexpr qreal kGrowSec = 0.6;
    static constexpr qreal kFadeInSec = 0.5;

    explicit LQVevOzevCollectionViewCell(const QRectF &frame = {});

    void setAnchor(const std::shared_ptr<LQVevOzevAnchorModel> &anchor);
    const std::shared_ptr<LQVevOzevAnchorModel> &anchor() const { return m_anchor; }
    void animationDidStop(bool finished);

    ui::ImageView &faceImageView() const { return *m_faceImageView; }
    ui::ImageView &defaultImageView() const { return *m_defaultImageView; }
    ui::Label &roomNameLb() const { return *m_roomNameLb; }
    ui::Label &hotCountLb() const { return *m_hotCountLb; }
    ui::Label &addressLb() const { return *m_addressLb; }
    LQLiveAnimateImageView &isOnMc() const { return *m_isOnMc; }

    void layoutSubviews() override;

private:
    void faceLoaded(bool fromMemory, const QUrl &url);
    void grow();
    std::vector<ui::View *> fadingViews() const;

    std::shared_ptr<LQVevOzevAnchorModel> m_anchor;
    std::shared_ptr<ui::ImageView> m_defaultImageView;
    std::shared_ptr<ui::ImageView> m_faceImageView;
    std::shared_ptr<ui::ImageView> m_fire;
    std::shared_ptr<ui::Label> m_roomNameLb;
    std::shared_ptr<ui::Label> m_hotCountLb;
    std::shared_ptr<ui::Label> m_addressLb;
    std::shared_ptr<LQLiveAnimateImageView> m_isOnMc;
    platform::TimerHandle m_growTimer;
};
