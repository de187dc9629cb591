/*
 * Lays a spinner box with an optional label over a host view and takes it away again. The host's
 * subview list is the record of which overlays are showing, so finding or hiding them means
 * searching that list. Hiding marks the overlay first, which drops it from the search and from hit
 * testing while it still fades. Layout and drawing both work the box out from the current bounds,
 * text and font, which keeps the spinner subview inside the painted box.
 */
#include "ProgressHUD.h"

#include "ActivityIndicator.h"
#include "Font.h"
#include "ViewAnimation.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui
{

namespace
{
const QColor kBoxColor(0, 0, 0, 204);
constexpr qreal kCornerRadius = 10;
constexpr qreal kMargin = 20;
constexpr qreal kSpinnerSize = 37;
constexpr qreal kLabelGap = 8;
constexpr qreal kMinimumBoxSide = 80;
constexpr int kDefaultFontSize = 16;
} // namespace

ProgressHUD::ProgressHUD(const QRectF &frame)
    : View(frame)
    , m_labelFont(Font::system(kDefaultFontSize))
    , m_spinner(std::make_shared<ActivityIndicator>(ActivityIndicator::Style::WhiteLarge))
{
    // Keeps the layer covering its host when the host is resized after the overlay was added.
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(m_spinner);
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(View *view, bool animated)
{
    if (!view)
        return nullptr;
    auto hud = std::make_shared<ProgressHUD>(view->bounds());
    view->addSubview(hud);
    hud->m_spinner->startAnimating();
    if (animated) {
        hud->setAlpha(0);
        ViewAnimation::animate(kFadeDurationMs / 1000.0, [hud] { hud->setAlpha(1); });
    }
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
    // The list is a copy taken before any removal, since an unanimated hide changes the host's
    // subviews at once.
    const auto huds = allHUDsForView(view);
    for (auto *hud : huds)
        hud->hide(animated);
    return int(huds.size());
}

void ProgressHUD::hide(bool animated)
{
    if (m_hiding)
        return;
    // Set before the fade starts, so a second call returns early and cannot start another fade or
    // removal.
    m_hiding = true;
    // The callback holds no ownership: an overlay already gone by the end of the fade is skipped.
    // The lock keeps it alive while its superview lets go. shared_from_this() needs the overlay to
    // be owned by a shared_ptr.
    std::weak_ptr<View> weak = shared_from_this();
    auto remove = [weak](bool) {
        if (auto hud = weak.lock()) {
            static_cast<ProgressHUD &>(*hud).m_spinner->stopAnimating();
            hud->removeFromSuperview();
        }
    };
    if (!animated) {
        remove(true);
        return;
    }
    ViewAnimation::animate(
        kFadeDurationMs / 1000.0, [this] { setAlpha(0); }, remove);
}

void ProgressHUD::setLabelText(const QString &text)
{
    m_labelText = text;
    setNeedsLayout();
    setNeedsDisplay();
}

void ProgressHUD::setLabelFont(const QFont &font)
{
    m_labelFont = font;
    setNeedsLayout();
    setNeedsDisplay();
}

View *ProgressHUD::hitTest(const QPointF &point, const Event *event)
{
    if (isHidden() || m_hiding || !isUserInteractionEnabled() || !pointInside(point, event))
        return nullptr;
    return this;
}

QRectF ProgressHUD::boxRect() const
{
    // Without a label both sides come to 37 + 2 * 20 = 77 and are raised to 80 below. A label 100
    // wide and 20 high gives 140 by 105.
    qreal width = kSpinnerSize + 2 * kMargin;
    qreal height = width;
    if (!m_labelText.isEmpty()) {
        const QFontMetricsF metrics(m_labelFont, Font::layoutDevice());
        width = std::max(width, metrics.horizontalAdvance(m_labelText) + 2 * kMargin);
        height += kLabelGap + metrics.height();
    }
    // The host's width is applied last and so wins over the minimum: on a host 100 wide the box is
    // 60 wide, not 80. The height has no such limit.
    width = std::min(std::max(width, kMinimumBoxSide), bounds().width() - 2 * kMargin);
    height = std::max(height, kMinimumBoxSide);
    const QPointF centre = bounds().center();
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

QRectF ProgressHUD::spinnerRect(const QRectF &box) const
{
    return QRectF(
        box.center().x() - kSpinnerSize / 2, box.top() + kMargin, kSpinnerSize, kSpinnerSize);
}

void ProgressHUD::layoutSubviews()
{
    m_spinner->setFrame(spinnerRect(boxRect()));
}

void ProgressHUD::draw(QPainter &painter, const QRectF &)
{
    const QRectF box = boxRect();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBoxColor);
    painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);

    if (m_labelText.isEmpty())
        return;
    painter.setPen(Qt::white);
    painter.setFont(m_labelFont);
    // The text gets 10 points of side margin, half of what boxRect() allows for, so it is elided
    // only when the host limits the box. Text 300 wide on a host 320 wide gets a box of 280 and a
    // label of 260.
    const QRectF labelRect(box.left() + kMargin / 2, spinnerRect(box).bottom() + kLabelGap,
        box.width() - kMargin, QFontMetricsF(m_labelFont, Font::layoutDevice()).height());
    painter.drawText(labelRect, Qt::AlignCenter,
        QFontMetricsF(m_labelFont, Font::layoutDevice())
            .elidedText(m_labelText, Qt::ElideRight, labelRect.width()));
}

} // namespace ui
