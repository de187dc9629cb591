/*
 * Sets a picture with a blinking mark into a badge and passes touches on to clickHandler. Both
 * frames are worked out once, from the size given at construction.
 */
#include "LQGroupLiveUserView.h"

#include "ImageView.h"

LQGroupLiveUserView::LQGroupLiveUserView(const QRectF &frame)
    : ui::View(frame)
{
    initUI();
}

void LQGroupLiveUserView::initUI()
{
    m_faceImageView = std::make_shared<ui::ImageView>(QRectF(0, 0, kFaceSide, kFaceSide));
    m_faceImageView->setImage(ui::Image::named(QStringLiteral("icon_voice_btn")));
    m_faceImageView->setUserInteractionEnabled(true);
    addSubview(m_faceImageView);
    const ui::Image on = ui::Image::named(QStringLiteral("VevOzev_icon_live_on"));
    // The picture's size is divided by 1.5 for display: one of 30 by 15 shows as 20 by 10, and in
    // an 80-point badge its x is 80 - 5 - 20 = 55.
    const QSizeF size = on.size() / kLiveScale;
    m_liveImageView = std::make_shared<ui::ImageView>(
        QRectF(width() - kLiveInset - size.width(), kLiveInset, size.width(), size.height()));
    m_liveImageView->setImage(on);
    m_liveImageView->setAnimationImages(
        { on, ui::Image::named(QStringLiteral("VevOzev_icon_live_off")) });
    m_liveImageView->setAnimationDurationMs(kBlinkMs);
    m_liveImageView->startAnimating();
    m_liveImageView->setUserInteractionEnabled(true);
    addSubview(m_liveImageView);
}

void LQGroupLiveUserView::touchesBegan(const ui::TouchSet &touches, const ui::Event &event)
{
    ui::View::touchesBegan(touches, event);
    // The handler is optional; calling an empty std::function would throw.
    if (clickHandler)
        clickHandler();
}
