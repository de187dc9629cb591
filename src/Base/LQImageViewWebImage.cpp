/*
 * Builds a load request from a relative picture key and hands it to ui::WebImageLoading, which
 * fills the image view. LQImageAddress turns the key into an address, and an optional transform
 * cuts the copy that is shown. The rounded and bordered requests also carry a derived cache key,
 * while the blurred and circular ones set only a transform. No state is kept here: whatever a load
 * needs travels inside its request.
 */
#include "LQImageViewWebImage.h"

#include "Blur.h"
#include "ImageView.h"
#include "LQColor.h"
#include "LQImageAddress.h"
#include "LQImageResize.h"
#include "RoundedImageDrawer.h"
#include "WebImageLoading.h"

#include <QPainter>

namespace
{

constexpr QSizeF kBlurSize(500, 500);
constexpr qreal kBlurRadius = 20;
constexpr qreal kCircleSide = 200;
constexpr auto kWhiteHex = "ffffff";
constexpr auto kDefaultLevel = "default";

using Request = ui::WebImageLoading::Request;

// The exact comparison works because callers pass the constant itself, not a computed value. A
// view 80 wide then gives 40. The width is read at the call, so the view needs its frame first; a
// width of 0 gives radius 0.
qreal effectiveRadius(const ui::ImageView &view, double cornerRadius)
{
    return cornerRadius == LQImageViewWebImage::kHalfWidthRadius ? view.width() / 2 : cornerRadius;
}

ui::Image rounded(const ui::Image &image, const QSizeF &size, qreal radius)
{
    return LQImageResize::imageWithRoundedCornersAndSize(
        image, size, radius, ui::ContentMode::ScaleAspectFill);
}

} // namespace

QString LQImageViewWebImage::radiusCacheKey(const QString &key)
{
    // The key "a.png" becomes "a.pngradiusCache".
    return key + QStringLiteral("radiusCache");
}

QString LQImageViewWebImage::radiusColorCacheKey(
    const QString &key, const QString &level, double borderWidth, const QString &colorHex)
{
    // The key "a.png" with an empty level, width 2 and no colour gives
    // "a.png-radiusColorCache+default+2.000000+ffffff". The fixed six decimals give equal widths
    // the same text.
    return key
        + QStringLiteral("-radiusColorCache+%1+%2+%3")
              .arg(level.isEmpty() ? QString::fromLatin1(kDefaultLevel) : level)
              .arg(borderWidth, 0, 'f', 6)
              .arg(colorHex.isEmpty() ? QString::fromLatin1(kWhiteHex) : colorHex);
}

void LQImageViewWebImage::setWebImageWithSubURLString(
    ui::ImageView &view, const QString &key, const ui::Image &placeholder)
{
    // The empty completion selects the overload that sets RetryFailed, not the one that takes
    // options.
    setWebImageWithSubURLString(view, key,
        placeholder.isNull() ? ui::Image::named(kDefaultPlaceholder) : placeholder,
        ui::WebImageCompletion());
}

void LQImageViewWebImage::setWebImageWithSubURLString(
    ui::ImageView &view, const QString &key, const ui::Image &placeholder, unsigned options)
{
    // The options go through unchanged, so failed addresses are retried only if the caller asks
    // for it.
    ui::WebImageLoading::setImage(view,
        Request { .url = LQImageAddress::urlWithSubURLString(key),
            .placeholder = placeholder,
            .options = options });
}

void LQImageViewWebImage::setWebImageWithSubURLString(ui::ImageView &view, const QString &key,
    const ui::Image &placeholder, ui::WebImageCompletion completion)
{
    ui::WebImageLoading::setImage(view,
        Request { .url = LQImageAddress::urlWithSubURLString(key),
            .placeholder = placeholder,
            .options = ui::WebImageOption::RetryFailed,
            .completion = std::move(completion) });
}

void LQImageViewWebImage::setBluredWebImageSubURLString(
    ui::ImageView &view, const QString &key, const ui::Image &placeholder)
{
    ui::WebImageLoading::setImage(view,
        Request { .url = LQImageAddress::urlWithSubURLString(key),
            .placeholder = placeholder,
            .transform = &LQImageViewWebImage::blurredCopy });
}

void LQImageViewWebImage::setSingleChatWebImageWithSubURLString(
    ui::ImageView &view, const QString &key, ui::WebImageCompletion completion)
{
    ui::WebImageLoading::setImage(view,
        Request {
            .url = LQImageAddress::urlWithSubURLString(key), .completion = std::move(completion) });
}

void LQImageViewWebImage::setChatWebImageWithSubURLString(ui::ImageView &view, const QString &key,
    const ui::Image &placeholder, ui::WebImageCompletion completion)
{
    ui::WebImageLoading::setImage(view,
        Request { .url = LQImageAddress::chatUrlWithSubURLString(key),
            .placeholder = placeholder,
            .completion = std::move(completion) });
}

void LQImageViewWebImage::setRadiusImageWithURL(ui::ImageView &view, const QString &key,
    const QSizeF &size, double cornerRadius, const ui::Image &placeholder)
{
    // Worked out here so that the transform captures a plain number and does not touch the view
    // from another thread.
    const qreal radius = effectiveRadius(view, cornerRadius);
    Request request { .url = LQImageAddress::urlWithSubURLString(key),
        .placeholder = rounded(placeholder, size, radius) };
    // Without a radius there is nothing to cut. An empty key would derive the same cache key,
    // "radiusCache", for every such view, so both cases load without a transform.
    if (radius != 0 && !key.isEmpty()) {
        request.transformedKey = radiusCacheKey(key);
        request.transform
            = [size, radius](const ui::Image &image) { return rounded(image, size, radius); };
    }
    ui::WebImageLoading::setImage(view, std::move(request));
}

void LQImageViewWebImage::setRadiusImageWithURL(ui::ImageView &view, const QString &key,
    const QSizeF &size, double cornerRadius, const QString &colorHex, double borderWidth,
    const QString &level, const ui::Image &placeholder)
{
    // Settled once for the border and the cache key, so an empty colour and "ffffff" share one
    // entry.
    const QString hex = colorHex.isEmpty() ? QString::fromLatin1(kWhiteHex) : colorHex;
    const QColor borderColor = LQColor::colorWithHex(hex);
    const qreal radius = effectiveRadius(view, cornerRadius);
    Request request { .url = LQImageAddress::urlWithSubURLString(key),
        .placeholder = rounded(placeholder, size, radius) };
    if (radius != 0 && !key.isEmpty()) {
        // Border width and colour are in the key because they change the pixels.
        request.transformedKey = radiusColorCacheKey(key, level, borderWidth, hex);
        request.transform = [size, radius, borderColor, borderWidth](const ui::Image &image) {
            return ui::RoundedImageDrawer::draw(image,
                { .size = size,
                    .cornerRadius = radius,
                    .borderColor = borderColor,
                    .borderWidth = borderWidth,
                    .contentMode = ui::ContentMode::ScaleAspectFill });
        };
    }
    ui::WebImageLoading::setImage(view, std::move(request));
}

void LQImageViewWebImage::setWebCircleImageWithSubURLString(ui::ImageView &view, const QString &key,
    const ui::Image &placeholder, ui::WebImageCompletion completion)
{
    if (key.isEmpty()) {
        // An earlier load of a reused view could otherwise still land on top of the placeholder.
        ui::WebImageLoading::cancel(view, QStringLiteral("image"));
        view.setImage(placeholder);
        return;
    }
    ui::WebImageLoading::setImage(view,
        Request { .url = LQImageAddress::urlWithSubURLString(key),
            .placeholder = placeholder,
            .transform = &LQImageViewWebImage::circularCopy,
            .completion = std::move(completion) });
}

ui::Image LQImageViewWebImage::blurredCopy(const ui::Image &image)
{
    const ui::Image resized = LQImageResize::resizedImageToSize(image, kBlurSize);
    QImage bitmap = resized.uprightBitmap();
    // The radius is multiplied by the scale because the blur works on the bitmap: at scale 2 it is
    // 40.
    ui::Blur::apply(bitmap, kBlurRadius * resized.scale());
    // Passing the same scale on keeps the copy's size in points.
    return ui::Image(bitmap, resized.scale());
}

// The corner radius is half the side, 100 of 200, which makes the rounded square a full circle.
ui::Image LQImageViewWebImage::circularCopy(const ui::Image &image)
{
    // A non-square picture is cut from its middle (aspect fill), not squeezed.
    return ui::RoundedImageDrawer::draw(image,
        { .size = QSizeF(kCircleSide, kCircleSide),
            .cornerRadius = kCircleSide / 2,
            .contentMode = ui::ContentMode::ScaleAspectFill });
}
