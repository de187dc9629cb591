/*
 * Draws a round progress ring around an icon, with either a line of text or a slogan picture
 * beneath it. The constructor builds all layers once from the width of the frame, and setProgress
 * later changes only the mask over the dark ring. The text and the slogan share one place, so the
 * setters below show one and hide the other.
 */
#include "LQActivityRingView.h"

#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "Label.h"
#include "ShapeLayer.h"

#include <cmath>

namespace
{

constexpr qreal kRingBackAlpha = 0.65;
constexpr qreal kRingDiscAlpha = 0.3;
constexpr qreal kRingIconInset = 5;
constexpr qreal kRingLabelGap = 1;
constexpr qreal kRingLabelHeight = 20;
constexpr qreal kRingSloganHeight = 30;
constexpr int kRingLabelFontPt = 12;
const QString kRingColor = QStringLiteral("#212223");

QPainterPath ringCircle(const QRectF &rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, rect.width() / 2, rect.height() / 2);
    return path;
}

std::shared_ptr<ui::ShapeLayer> ringLayer(qreal side, const QPainterPath &path)
{
    auto layer = std::make_shared<ui::ShapeLayer>(QRectF(0, 0, side, side));
    layer->setPath(path);
    // The drawn shapes take no touches of their own.
    layer->setUserInteractionEnabled(false);
    return layer;
}

} // namespace

LQActivityRingView::LQActivityRingView(const QRectF &frame, qreal progressLineWidth)
    : ui::View(frame)
    , m_progressLineWidth(progressLineWidth)
{
    initRing();
}

void LQActivityRingView::initRing()
{
    const qreal w = bounds().width();
    const qreal l = m_progressLineWidth;
    // A stroke lies half on each side of its path, so the path is inset by half the line width to
    // keep the ring inside the square. With w = 60 and l = 4 the path is 56 across and the stroke
    // fills the outer 4 points.
    const QPainterPath ring = ringCircle(QRectF(l / 2, l / 2, w - l, w - l));

    auto back = ringLayer(w, ring);
    QColor backColor(Qt::white);
    backColor.setAlphaF(kRingBackAlpha);
    back->setStrokeColor(backColor);
    back->setLineWidth(l);
    back->setFillColor({});
    addSubview(back);

    // Uses the same path and width as the pale ring and lies above it, so the dark part covers the
    // pale one exactly.
    m_progressLayer = ringLayer(w, ring);
    m_progressLayer->setStrokeColor(LQColor::colorWithHex(kRingColor));
    m_progressLayer->setLineWidth(l);
    m_progressLayer->setFillColor({});
    m_progressLayer->setClipsToBounds(true);
    addSubview(m_progressLayer);

    // Starts where the stroke ends: 52 across in the same example.
    auto disc = ringLayer(w, ringCircle(QRectF(l, l, w - 2 * l, w - 2 * l)));
    QColor discColor(Qt::white);
    discColor.setAlphaF(kRingDiscAlpha);
    disc->setFillColor(discColor);
    disc->setStrokeColor({});
    addSubview(disc);

    // Leaves 5 points between the ring and the icon: with l = 4 the inset is 9 and the icon is 42
    // across.
    const qreal inset = l + kRingIconInset;
    m_roundImageView
        = std::make_shared<ui::ImageView>(QRectF(inset, inset, w - 2 * inset, w - 2 * inset));
    m_roundImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_roundImageView->setCornerRadius(m_roundImageView->width() / 2);
    m_roundImageView->setClipsToBounds(true);
    m_roundImageView->setUserInteractionEnabled(false);
    addSubview(m_roundImageView);

    // The text and the slogan begin below the square, so the frame must be at least 30 taller than
    // it is wide to contain both.
    const qreal ringBottom = m_progressLayer->frame().bottom();
    m_tipLabel
        = std::make_shared<ui::Label>(QRectF(0, ringBottom + kRingLabelGap, w, kRingLabelHeight));
    m_tipLabel->setFont(ui::Font::bold(kRingLabelFontPt));
    m_tipLabel->setTextColor(LQColor::colorWithHex(kRingColor));
    m_tipLabel->setTextAlignment(Qt::AlignCenter);
    m_tipLabel->setAdjustsFontSizeToFitWidth(true);
    m_tipLabel->setMinimumScaleFactor(0.5);
    m_tipLabel->setUserInteractionEnabled(false);
    addSubview(m_tipLabel);

    m_redPacketImageView
        = std::make_shared<ui::ImageView>(QRectF(0, ringBottom, w, kRingSloganHeight));
    m_redPacketImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_redPacketImageView->setImage(ui::Image::named(kSloganImage));
    m_redPacketImageView->setUserInteractionEnabled(true);
    addSubview(m_redPacketImageView);
}

void LQActivityRingView::setProgress(double rate)
{
    // The rate is kept as given; only the drawing is limited to 0 to 1. NaN and both infinities
    // draw as 0.
    m_progress = rate;
    const double clamped = std::clamp(std::isfinite(rate) ? rate : 0.0, 0.0, 1.0);
    const qreal w = bounds().width();
    const QPointF centre(w / 2, w / 2);
    QPainterPath wedge;
    // At 0 the wedge stays empty, so the mask lets nothing of the dark ring through.
    if (clamped > 0) {
        // Clockwise from the top on screen: Qt's angles run counter-clockwise.
        wedge.moveTo(centre);
        // A rate of 0.25 sweeps 90 degrees from the top to the right-hand side. The radius of w /
        // 2 reaches the outer edge of the stroke, so the ring is cut only at the ends of the arc.
        wedge.arcTo(QRectF(0, 0, w, w), 90, -360 * clamped);
        wedge.closeSubpath();
    }
    auto mask = std::make_shared<ui::ShapeLayer>(QRectF(0, 0, w, w));
    mask->setPath(wedge);
    mask->setFillColor(Qt::black);
    mask->setStrokeColor({});
    m_progressLayer->setMaskView(mask);
}

void LQActivityRingView::setupRemainCount(const QString &count)
{
    setupTipsContent(kRemainFormat.arg(count));
}

void LQActivityRingView::setupTipsContent(const QString &text)
{
    m_redPacketImageView->setHidden(true);
    m_tipLabel->setHidden(false);
    m_tipLabel->setText(text);
}

// Hiding the slogan reveals the text label with whatever text it last had.
void LQActivityRingView::setRedpacketImageHidden(bool hidden)
{
    m_redPacketImageView->setHidden(hidden);
    m_tipLabel->setHidden(!hidden);
}
