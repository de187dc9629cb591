/*
 * Lays a dimmed cover with a centred panel over another view and animates it in and out by its
 * transform. showViewWithSuperView adds the popup, lays it out, starts the growth and calls
 * didShow, where a subclass can begin its work; onCloseButtonAction shrinks it and then removes
 * it. The popup has to be owned by a shared pointer, since both use shared_from_this.
 */
#include "LQZonePopupView.h"

#include "Button.h"
#include "Font.h"
#include "LQZoneStyle.h"
#include "Label.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{
// Shares of the popup's own size: 375 by 667 gives a panel of 315 by 426.88, placed at x 30.
constexpr qreal kPopupPanelWidth = 0.84;
constexpr qreal kPopupPanelHeight = 0.64;
constexpr qreal kPopupTitleHeight = 44;
constexpr qreal kPopupCorner = 10;
// Grown from this instead of 0, which no drawing can invert.
constexpr qreal kPopupStartScale = 0.001;
const QColor kPopupCover(0, 0, 0, 110);
const QColor kPopupPanel(0x2A, 0x2B, 0x30, 235);
} // namespace

LQZonePopupView::LQZonePopupView(const QRectF &frame, const QString &title)
    : ui::View(frame)
{
    setBackgroundColor(kPopupCover);
    m_panel = std::make_shared<ui::View>();
    m_panel->setBackgroundColor(kPopupPanel);
    m_panel->setCornerRadius(kPopupCorner);
    m_panel->setClipsToBounds(true);
    addSubview(m_panel);
    m_titleLabel = std::make_shared<ui::Label>();
    m_titleLabel->setText(title);
    m_titleLabel->setFont(ui::Font::system(16));
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setTextAlignment(Qt::AlignCenter);
    m_panel->addSubview(m_titleLabel);
    m_closeButton = ui::Button::create();
    m_closeButton->setImage(ui::Image::named(QStringLiteral("zone_popup_close")));
    m_closeButton->addTarget(
        ui::Control::TouchUpInside, [this](ui::Control &) { onCloseButtonAction(); });
    m_panel->addSubview(m_closeButton);
}

void LQZonePopupView::layoutSubviews()
{
    const QSizeF size(width() * kPopupPanelWidth, height() * kPopupPanelHeight);
    m_panel->setFrame(
        QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    m_titleLabel->setFrame(QRectF(0, 0, size.width(), kPopupTitleHeight));
    m_closeButton->setFrame(
        QRectF(size.width() - kPopupTitleHeight, 0, kPopupTitleHeight, kPopupTitleHeight));
}

QRectF LQZonePopupView::listFrame() const
{
    // Worked out from the popup's size, not the panel's frame, so it is right before the first
    // layout too. The size must stay the same as in layoutSubviews.
    const QSizeF size(width() * kPopupPanelWidth, height() * kPopupPanelHeight);
    return QRectF(0, kPopupTitleHeight, size.width(), size.height() - kPopupTitleHeight);
}

void LQZonePopupView::showViewWithSuperView(const ui::View::Ptr &superview)
{
    superview->addSubview(shared_from_this());
    // Places the panel at full size before the transform shrinks the popup.
    layoutIfNeeded();
    setTransform(QTransform::fromScale(kPopupStartScale, kPopupStartScale));
    ui::ViewAnimation::animate(LQZoneStyle::kPopupSec, [this] { setTransform(QTransform()); });
    // Runs right after the animation is started, without waiting for its end.
    didShow();
}

void LQZonePopupView::onCloseButtonAction()
{
    const QSizeF screen = ui::Screen::main().bounds().size();
    const auto self = std::weak_ptr<ui::View>(shared_from_this());
    ui::ViewAnimation::animate(
        LQZoneStyle::kPopupSec,
        [this, screen] {
            setTransform(QTransform::fromScale(1 / screen.width(), 1 / screen.height()));
        },
        [self](bool) {
            if (auto popup = self.lock())
                popup->removeFromSuperview();
        });
}
