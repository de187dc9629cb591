/*
 * Shows a dimmed box with a turning spinner and an optional label over a view. The HUD is a
 * subview owned by its parent: showing adds it, starts the spin timer and fades it in, and hiding
 * fades it out, stops the timer and removes it. Both fades share one StepAnimation, so starting
 * one ends the other. The timer only advances a phase and asks for a redraw; draw() derives the
 * spokes from that phase.
 */
#include "ProgressHUD.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
const QColor kBoxColor(0, 0, 0, 204);
constexpr qreal kCornerRadius = 10;
constexpr qreal kMargin = 20;
constexpr qreal kSpinnerSize = 37;
constexpr qreal kLabelGap = 8;
constexpr qreal kMinimumBoxSide = 80;
constexpr int kSpokes = 12;
constexpr int kDefaultFontSize = 16;
} // namespace

ProgressHUD::ProgressHUD(const QRectF &frame)
    : View(frame)
{
    m_labelFont.setPixelSize(kDefaultFontSize);
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
}

ProgressHUD::~ProgressHUD()
{
    // Drops the fade's callbacks without running them. Finishing it here would run hide()'s
    // completion, whose shared_from_this() throws once the last owner is gone.
    m_fade.cancel();
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(View *view, bool animated)
{
    if (!view)
        return nullptr;
    auto hud = std::make_shared<ProgressHUD>(view->bounds());
    view->addSubview(hud);
    hud->startSpinning();
    // The step is stored inside the HUD itself, so a strong pointer in it would form a cycle for
    // as long as the fade runs.
    std::weak_ptr<ProgressHUD> weak = hud;
    hud->m_fade.start(animated ? kFadeDurationMs : 0, [weak](qreal p) {
        if (auto shown = weak.lock())
            shown->setAlpha(p);
    });
    return hud;
}

std::vector<ProgressHUD *> ProgressHUD::allHUDsForView(View *view)
{
    std::vector<ProgressHUD *> found;
    if (!view)
        return found;
    for (const auto &subview : view->subviews()) {
        auto *hud = dynamic_cast<ProgressHUD *>(subview.get());
        if (hud && !hud->m_hiding)
            found.push_back(hud);
    }
    return found;
}

int ProgressHUD::hideAllHUDsForView(View *view, bool animated)
{
    // Collected before hiding, because an unanimated hide() removes the subview at once and would
    // change the list being walked.
    const auto huds = allHUDsForView(view);
    for (auto *hud : huds)
        hud->hide(animated);
    return int(huds.size());
}

void ProgressHUD::hide(bool animated)
{
    if (m_hiding)
        return;
    m_hiding = true;
    // With a zero duration the completion runs inside start() and drops the parent's reference;
    // this one keeps the HUD and its m_fade alive until start() returns.
    auto keepAlive = shared_from_this();
    // Read before start(), which first finishes a running fade-in and so sets alpha to 1. Hidden
    // at 0.4, the HUD fades from 0.4, not from 1.
    const qreal from = alpha();
    m_fade.start(animated ? kFadeDurationMs : 0, [this, from](qreal p) { setAlpha(from * (1 - p)); },
                 [this] {
                     m_spin.cancel();
                     auto self = shared_from_this();
                     removeFromSuperview();
                 });
}

void ProgressHUD::setLabelText(const QString &text)
{
    m_labelText = text;
    setNeedsDisplay();
}

void ProgressHUD::setLabelFont(const QFont &font)
{
    m_labelFont = font;
    setNeedsDisplay();
}

void ProgressHUD::startSpinning()
{
    m_spin = platform::RunLoop::main().every(kSpinStepMs, [this] {
        m_spinPhase = (m_spinPhase + 1) % kSpokes;
        setNeedsDisplay();
    });
}

View *ProgressHUD::hitTest(const QPointF &point, const Event *event)
{
    // A visible HUD takes the touches within its frame itself; once hiding it lets them through.
    if (isHidden() || m_hiding || !isUserInteractionEnabled() || !pointInside(point, event))
        return nullptr;
    return this;
}

QRectF ProgressHUD::boxRect() const
{
    qreal width = kSpinnerSize + 2 * kMargin;
    qreal height = width;
    if (!m_labelText.isEmpty()) {
        const QFontMetricsF metrics(m_labelFont);
        width = std::max(width, metrics.horizontalAdvance(m_labelText) + 2 * kMargin);
        height += kLabelGap + metrics.height();
    }
    // Without a label the side is 37 + 2 * 20 = 77, raised to 80. The cap comes last, so a narrow
    // view wins over the minimum and draw() elides the label.
    width = std::min(std::max(width, kMinimumBoxSide), bounds().width() - 2 * kMargin);
    height = std::max(height, kMinimumBoxSide);
    const QPointF centre = bounds().center();
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

void ProgressHUD::draw(QPainter &painter, const QRectF &)
{
    const QRectF box = boxRect();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBoxColor);
    painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);

    const QPointF spinnerCentre(box.center().x(), box.top() + kMargin + kSpinnerSize / 2);
    for (int i = 0; i < kSpokes; ++i) {
        const qreal angle = 2 * M_PI * i / kSpokes;
        // Steps since the spoke was the brightest; adding kSpokes keeps the remainder from going
        // negative. At phase 2, spoke 5 has age 9 and opacity 1 - 0.75 * 9 / 12 = 0.4375.
        const int age = (m_spinPhase - i + kSpokes) % kSpokes;
        QColor spoke(Qt::white);
        spoke.setAlphaF(1.0 - 0.75 * age / kSpokes);
        painter.setPen(QPen(spoke, 3, Qt::SolidLine, Qt::RoundCap));
        // Angle 0 points up and angles grow clockwise, as y runs downwards.
        const QPointF dir(std::sin(angle), -std::cos(angle));
        painter.drawLine(spinnerCentre + dir * (kSpinnerSize * 0.25),
                         spinnerCentre + dir * (kSpinnerSize * 0.5));
    }
    if (m_labelText.isEmpty())
        return;
    painter.setPen(Qt::white);
    painter.setFont(m_labelFont);
    const QRectF labelRect(box.left() + kMargin / 2, spinnerCentre.y() + kSpinnerSize / 2 + kLabelGap,
                           box.width() - kMargin, QFontMetricsF(m_labelFont).height());
    painter.drawText(labelRect, Qt::AlignCenter,
                     QFontMetricsF(m_labelFont).elidedText(m_labelText, Qt::ElideRight, labelRect.width()));
}

} // namespace ui
