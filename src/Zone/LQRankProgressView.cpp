/*
 * Draws a progress bar from two stacked stretchable images and turns a fraction into the width of
 * the upper one. The sum that makes the fraction is kept apart in levelProgress.
 */
#include "LQRankProgressView.h"

#include "ImageView.h"
#include "ViewAnimation.h"

#include <algorithm>

namespace
{
constexpr qreal kRankTrackInset = 1;
// The 10 points at the left and right ends are not stretched, so the caps keep their shape at any
// bar width.
const ui::EdgeInsets kRankBarCaps { 0, 10, 0, 10 };
} // namespace

LQRankProgressView::LQRankProgressView(const QRectF &frame)
    : ui::View(frame)
{
    initUI();
}

void LQRankProgressView::initUI()
{
    setBackgroundColor(Qt::transparent);
    m_progressView = std::make_shared<ui::ImageView>(QRectF(0, 0, width(), height()));
    m_progressView->setImage(
        ui::Image::named(QStringLiteral("zone_myrank_progress_bg")).resizableImage(kRankBarCaps));
    addSubview(m_progressView);
    m_trackView = std::make_shared<ui::ImageView>(QRectF(kRankTrackInset, kRankTrackInset,
        width() - 2 * kRankTrackInset, height() - 2 * kRankTrackInset));
    m_trackView->setImage(ui::Image::named(QStringLiteral("zone_myrank_progress_track"))
                              .resizableImage(kRankBarCaps));
    addSubview(m_trackView);
    setProgress(0);
}

double LQRankProgressView::levelProgress(qint64 curexp, qint64 lastexp, qint64 nextexp)
{
    const qint64 span = nextexp - lastexp;
    if (span <= 0)
        return curexp >= nextexp ? 1.0 : 0.0;
    // With curexp 150, lastexp 100 and nextexp 300 this is 50 / 200 = 0.25.
    return std::clamp(double(curexp - lastexp) / double(span), 0.0, 1.0);
}

void LQRankProgressView::setProgress(double progress)
{
    m_progress = progress;
    // A 202-point bar has 200 points inside its insets, so 0.5 fills 100.
    const qreal fill = (m_progressView->width() - 2 * kRankTrackInset) * progress;
    ui::ViewAnimation::animate(kFillSec, [this, fill] { m_trackView->setWidth(fill); });
}
