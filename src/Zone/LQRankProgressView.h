#pragma once

#include "View.h"

namespace ui
{
class ImageView;
}

// The level board's bar: a stretched background and, 1 point inside it, the
// filled part, whose width follows the fraction in a 0.35 s animation. The
// fraction is taken as given; levelProgress is the rule that makes one.
class LQRankProgressView : public ui::View
{
public:
    static constexpr qreal kFillSec = 0.35;

    explicit LQRankProgressView(const QRectF &frame = {});

    // From the last level's experience towards the next, clamped to 0..1. A
    // span of 0 or less (the next level needs no more) is full once curexp
    // has reached nextexp and empty before.
    static double levelProgress(qint64 curexp, qint64 lastexp, qint64 nextexp);

    void setProgress(double progress);
    double progress() const { return m_progress; }
    ui::ImageView *progressView() const { return m_progressView.get(); }
    ui::ImageView *trackView() const { return m_trackView.get(); }

private:
    void initUI();

    std::shared_ptr<ui::ImageView> m_progressView;
    std::shared_ptr<ui::ImageView> m_trackView;
    double m_progress = 0;
};
