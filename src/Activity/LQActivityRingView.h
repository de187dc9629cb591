#pragma once

#include "View.h"

#include <memory>

namespace ui
{
class ImageView;
class Label;
class ShapeLayer;
} // namespace ui

// The activity's progress ring: an icon inside a ring that fills clockwise
// from the top, and under it the missing points or, once full, the slogan.
// All sizes follow the view's width. The room's corner and the activity
// button's progress button both draw it.
class LQActivityRingView : public ui::View
{
public:
    static constexpr qreal kDefaultLineWidth = 3;
    static inline const QString kRemainFormat = QStringLiteral("还差%1");
    static inline const QString kTipFormat = QStringLiteral("能量未满，还差%1积分才可召唤");
    static inline const QString kSloganImage
        = QStringLiteral("live_activity_redpacket_icon_slogan");

    explicit LQActivityRingView(const QRectF &frame, qreal progressLineWidth = kDefaultLineWidth);

    // The fill rate, clamped to 0..1; the ring's mask is rebuilt here only.
    void setProgress(double rate);
    double progress() const { return m_progress; }
    // The fill of total - missing points of total; no goal (0 or less) is an empty ring.
    void setProgressOf(double num, double total) { setProgress(total > 0 ? num / total : 0); }
    void setupRemainCount(const QString &count);
    void setupTipsContent(const QString &text);
    void setRedpacketImageHidden(bool hidden);

    ui::ShapeLayer &progressLayer() const { return *m_progressLayer; }
    ui::ImageView &roundImageView() const { return *m_roundImageView; }
    ui::Label &tipLabel() const { return *m_tipLabel; }
    ui::ImageView &redPacketImageView() const { return *m_redPacketImageView; }

private:
    void initRing();

    qreal m_progressLineWidth;
    double m_progress = 0;
    std::shared_ptr<ui::ShapeLayer> m_progressLayer;
    std::shared_ptr<ui::ImageView> m_roundImageView;
    std::shared_ptr<ui::Label> m_tipLabel;
    std::shared_ptr<ui::ImageView> m_redPacketImageView;
};
