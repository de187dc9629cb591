#pragma once

#include "Image.h"
#include "WebImageTypes.h"

#include <QSizeF>

#include <cfloat>

namespace ui
{
class ImageView;
}

// Pictures by relative key on an image view: plain, blurred, chat, rounded,
// bordered and circular. Copies are cut on the "image_cut_queue"; rounded and
// bordered copies are cached under keys derived from the key, so each picture
// is rounded once. Only the latest load lands in a reused view.
class LQImageViewWebImage
{
public:
    // A corner radius of this value means half the view's width.
    static constexpr double kHalfWidthRadius = DBL_MIN;
    static constexpr auto kDefaultPlaceholder = "icon_vevozev_default";

    // Retries failed addresses; an absent placeholder becomes the default one.
    static void setWebImageWithSubURLString(
        ui::ImageView &view, const QString &key, const ui::Image &placeholder);
    static void setWebImageWithSubURLString(
        ui::ImageView &view, const QString &key, const ui::Image &placeholder, unsigned options);
    static void setWebImageWithSubURLString(ui::ImageView &view, const QString &key,
        const ui::Image &placeholder, ui::WebImageCompletion completion);
    // A 500 x 500 copy blurred with radius 20; a failure keeps the placeholder.
    static void setBluredWebImageSubURLString(
        ui::ImageView &view, const QString &key, const ui::Image &placeholder);
    static void setSingleChatWebImageWithSubURLString(
        ui::ImageView &view, const QString &key, ui::WebImageCompletion completion);
    // Under the chat-picture base instead of the image server.
    static void setChatWebImageWithSubURLString(ui::ImageView &view, const QString &key,
        const ui::Image &placeholder, ui::WebImageCompletion completion);
    static void setRadiusImageWithURL(ui::ImageView &view, const QString &key, const QSizeF &size,
        double cornerRadius, const ui::Image &placeholder);
    // colorHex as in the level table ("ffffff" when empty); level only names the cache entry.
    static void setRadiusImageWithURL(ui::ImageView &view, const QString &key, const QSizeF &size,
        double cornerRadius, const QString &colorHex, double borderWidth, const QString &level,
        const ui::Image &placeholder);
    // A 200 x 200 circle; a null key shows the placeholder and reports nothing.
    static void setWebCircleImageWithSubURLString(ui::ImageView &view, const QString &key,
        const ui::Image &placeholder, ui::WebImageCompletion completion);

    static QString radiusCacheKey(const QString &key);
    static QString radiusColorCacheKey(
        const QString &key, const QString &level, double borderWidth, const QString &colorHex);
    // The cuts themselves (any thread).
    static ui::Image blurredCopy(const ui::Image &image);
    static ui::Image circularCopy(const ui::Image &image);
};
