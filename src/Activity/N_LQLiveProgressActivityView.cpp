#include "N_LQLiveProgressActivityView.h"

#include "Font.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQDialogView.h"
#include "LQImageViewWebImage.h"
#include "LQLiveActivityServices.h"
#include "Label.h"
#include "N_LQRedPacketView.h"
#include "ShapeLayer.h"
#include "TapGestureRecognizer.h"

#include <numbers>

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

bool isRingCode(const QString &processcode)
{
    const qint64 code = activityInteger(processcode);
    return code == 1 || code == -1;
}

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
    layer->setUserInteractionEnabled(false);
    return layer;
}

} // namespace

N_LQLiveProgressActivityView::N_LQLiveProgressActivityView(
    const QRectF &frame, qreal progressLineWidth)
    : ui::View(frame)
    , m_progressLineWidth(progressLineWidth)
{
    initUI();
}

N_LQLiveProgressActivityView::~N_LQLiveProgressActivityView() = default;

void N_LQLiveProgressActivityView::initUI()
{
    const qreal w = bounds().width();
    const qreal l = m_progressLineWidth;
    const QPainterPath ring = ringCircle(QRectF(l / 2, l / 2, w - l, w - l));

    auto back = ringLayer(w, ring);
    QColor backColor(Qt::white);
    backColor.setAlphaF(kRingBackAlpha);
    back->setStrokeColor(backColor);
    back->setLineWidth(l);
    back->setFillColor({});
    addSubview(back);

    m_progressLayer = ringLayer(w, ring);
    m_progressLayer->setStrokeColor(LQColor::colorWithHex(kRingColor));
    m_progressLayer->setLineWidth(l);
    m_progressLayer->setFillColor({});
    m_progressLayer->setClipsToBounds(true);
    addSubview(m_progressLayer);

    auto disc = ringLayer(w, ringCircle(QRectF(l, l, w - 2 * l, w - 2 * l)));
    QColor discColor(Qt::white);
    discColor.setAlphaF(kRingDiscAlpha);
    disc->setFillColor(discColor);
    disc->setStrokeColor({});
    addSubview(disc);

    const qreal inset = l + kRingIconInset;
    m_roundImageView
        = std::make_shared<ui::ImageView>(QRectF(inset, inset, w - 2 * inset, w - 2 * inset));
    m_roundImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_roundImageView->setCornerRadius(m_roundImageView->width() / 2);
    m_roundImageView->setClipsToBounds(true);
    m_roundImageView->setUserInteractionEnabled(false);
    addSubview(m_roundImageView);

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

    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [this](ui::GestureRecognizer &) { onTapProgressActivityView(); }));
}

void N_LQLiveProgressActivityView::setProgress(double rate)
{
    m_progress = rate;
    const double clamped = std::clamp(std::isfinite(rate) ? rate : 0.0, 0.0, 1.0);
    const qreal w = bounds().width();
    const QPointF centre(w / 2, w / 2);
    QPainterPath wedge;
    if (clamped > 0) {
        // Clockwise from the top on screen: Qt's angles run counter-clockwise.
        wedge.moveTo(centre);
        wedge.arcTo(QRectF(0, 0, w, w), 90, -360 * clamped);
        wedge.closeSubpath();
    }
    auto mask = std::make_shared<ui::ShapeLayer>(QRectF(0, 0, w, w));
    mask->setPath(wedge);
    mask->setFillColor(Qt::black);
    mask->setStrokeColor({});
    m_progressLayer->setMaskView(mask);
}

void N_LQLiveProgressActivityView::setupProgressActivityWithModel(
    std::shared_ptr<N_LQLiveProgressActivityModel> model, bool shouldShowTip)
{
    m_model.reset();
    if (LQBaseModel::isNullWithModel(model)) {
        cleanProgressActivity();
        return;
    }
    m_model = std::move(model);
    if (!isRingCode(m_model->processcode)) {
        cleanProgressActivity();
        return;
    }
    setHidden(false);
    LQImageViewWebImage::setWebImageWithSubURLString(*m_roundImageView, m_model->icon, {});
    if (activityInteger(m_model->complete) < 1)
        showFilling(shouldShowTip);
    else
        showFull(shouldShowTip);
}

void N_LQLiveProgressActivityView::updateWithModel(
    const std::shared_ptr<N_LQLiveProgressActivityModel> &model)
{
    // A push before any reply has no model to go into and lays no bag.
    if (!m_model || !model)
        return;
    m_model->processcode = model->processcode;
    m_model->complete = model->complete;
    m_model->total = model->total;
    m_model->num = model->num;
    if (activityInteger(model->complete) < 1)
        showFilling(false);
    else
        showFull(false);
}

void N_LQLiveProgressActivityView::showFilling(bool shouldShowTip)
{
    m_timer.cancel();
    const double total = activityNumber(m_model->total);
    // No goal (0, negative or missing) draws an empty ring, never NaN.
    setProgress(total > 0 ? activityNumber(m_model->num) / total : 0);
    const qint64 missing = activityInteger(m_model->total) - activityInteger(m_model->num);
    setupRemainCount(QString::number(missing));
    if (shouldShowTip)
        LQDialogView::showDialog(kTipFormat.arg(missing));
}

void N_LQLiveProgressActivityView::showFull(bool repeat)
{
    setProgress(1);
    setRedpacketImageHidden(false);
    showRedPacketWithRepeat(repeat);
}

void N_LQLiveProgressActivityView::setupRemainCount(const QString &count)
{
    setupTipsContent(kRemainFormat.arg(count));
}

void N_LQLiveProgressActivityView::setupTipsContent(const QString &text)
{
    m_redPacketImageView->setHidden(true);
    m_tipLabel->setHidden(false);
    m_tipLabel->setText(text);
}

void N_LQLiveProgressActivityView::setRedpacketImageHidden(bool hidden)
{
    m_redPacketImageView->setHidden(hidden);
    m_tipLabel->setHidden(!hidden);
}

void N_LQLiveProgressActivityView::showRedPacketWithRepeat(bool repeat)
{
    if (!m_model)
        return;
    if (!repeat && m_redPacketView && m_redPacketView->bid() == m_model->complete)
        return;
    if (!LQLiveActivityServices::shared().living())
        return;
    if (m_redPacketView && m_redPacketView->isOnShow())
        return;
    const auto host = m_redPacketBGView.lock();
    if (!host)
        return;
    if (m_redPacketView)
        m_redPacketView->dismissAllRedPacketViewWithAnimate(false);
    m_redPacketView = N_LQRedPacketView::showRedPacketViewFromRect(
        convertRectTo(bounds(), host.get()), m_model, host.get());
    const qint64 exptime = activityInteger(m_model->exptime);
    m_timerMs = (exptime >= 1 ? exptime : kDefaultBagSec) * 1000;
    m_timer = platform::RunLoop::main().after(m_timerMs, [this] { atRedPacketTimeOut(); });
}

void N_LQLiveProgressActivityView::atRedPacketTimeOut()
{
    m_timer.cancel();
    if (redPacketTimeOutHander)
        redPacketTimeOutHander();
}

void N_LQLiveProgressActivityView::cleanProgressActivity()
{
    setupTipsContent({});
    m_redPacketImageView->setHidden(true);
    setProgress(0);
    m_roundImageView->setImage({});
    m_model.reset();
    setHidden(true);
}

void N_LQLiveProgressActivityView::cleanRedPacketView()
{
    if (m_redPacketView)
        m_redPacketView->dismissAllRedPacketViewWithAnimate(false);
}

void N_LQLiveProgressActivityView::onTapProgressActivityView()
{
    if (clickHandler)
        clickHandler();
}
