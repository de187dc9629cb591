/*
 * Runs a broadcast banner from its setup to its end report. setupAnimationDict fills in the text
 * and the picture, startGiftAnimation flies the picture across, and the flight's completion calls
 * close, which shrinks and fades the strip before it reports through didEndAnimation. The
 * completions hold weak references, so a banner destroyed midway is not called back.
 */
#include "LQGlobalGiftAnimation.h"

#include "Conversions.h"
#include "ImageView.h"
#include "LayerAnimator.h"
#include "Screen.h"
#include "ViewAnimation.h"

namespace
{

constexpr qreal kGlobalPictureTop = 32;
constexpr qreal kHiddenScale = 0.2;

} // namespace

LQGlobalGiftAnimation::LQGlobalGiftAnimation(const QRectF &frame)
    : LQGiftAnimation(frame)
{
    m_giftImageView = std::make_shared<ui::ImageView>(QRectF(0, 0, kPictureSize, kPictureSize));
    m_giftImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(m_giftImageView);
}

QString LQGlobalGiftAnimation::pictureForGid(const QVariant &gid)
{
    const QString text = Conversions::stringWithObject(gid);
    if (text == QLatin1String("20020"))
        return QStringLiteral("gift_icon_global_cupid");
    if (text == QLatin1String("20010"))
        return QStringLiteral("gift_icon_global_wine");
    return {};
}

void LQGlobalGiftAnimation::setupAnimationDict(const QVariantMap &dict)
{
    LQGiftAnimation::setupAnimationDict(dict);
    addGlobalGiftLabel();
    const QString picture = pictureForGid(dict.value("info").toMap().value("gid"));
    // Set even when there is no picture, so that an earlier broadcast's picture does not stay.
    m_giftImageView->setImage(picture.isEmpty() ? ui::Image() : ui::Image::named(picture));
}

void LQGlobalGiftAnimation::startGiftAnimation()
{
    LQGiftAnimation::startGiftAnimation();
    const qreal screenWidth = ui::Screen::main().bounds().width();
    // On a screen 375 wide the picture goes from x = 375 to x = -80, so it starts and ends just
    // out of sight.
    m_giftImageView->setOrigin(QPointF(screenWidth, kGlobalPictureTop));
    // close fades the strip to 0, so a replay has to bring it back.
    if (bgImageView())
        bgImageView()->setAlpha(1);
    std::weak_ptr<LQGlobalGiftAnimation> weak
        = std::static_pointer_cast<LQGlobalGiftAnimation>(shared_from_this());
    ui::ViewAnimation::animate(
        kFlySec, kFlyDelaySec, ui::ViewAnimation::CurveLinear | ui::ViewAnimation::LayoutSubviews,
        [this] { m_giftImageView->setX(-m_giftImageView->width()); },
        [weak](bool) {
            if (auto self = weak.lock())
                self->close();
        });
}

void LQGlobalGiftAnimation::close()
{
    setGiftLabelShow(false);
    ui::View *strip = bgImageView();
    std::weak_ptr<LQGlobalGiftAnimation> weak
        = std::static_pointer_cast<LQGlobalGiftAnimation>(shared_from_this());
    ui::ViewAnimation::animate(
        kCloseSec, 0, ui::ViewAnimation::CurveEaseIn,
        [strip] {
            if (strip) {
                strip->setTransform(QTransform::fromScale(kHiddenScale, kHiddenScale));
                strip->setAlpha(0);
            }
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self || !self->superview())
                return;
            // The flag drops before the callback and the dict is cleared after it. The strong self
            // keeps the banner alive until then, even if its owner lets go of it in the callback.
            self->setAnimating(false);
            if (self->didEndAnimation)
                self->didEndAnimation();
            self->clearGlobalAnimationDict();
        });
}

void LQGlobalGiftAnimation::removeGiftAnimation()
{
    LQGiftAnimation::removeGiftAnimation();
    ui::LayerAnimator::shared().removeAll(*m_giftImageView);
}
