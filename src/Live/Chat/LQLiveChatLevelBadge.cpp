#include "LQLiveChatLevelBadge.h"

#include "Font.h"
#include "MappedPixels.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace
{
constexpr qreal kLevelBadgeFontSize = 8;
const QColor kLevelBadgeColor { 0, 0, 0, 71 }; // black at 28%
constexpr int kLevelBadgePictureLimit = 128;
// Room around the badge for text that would run past its bounds.
constexpr qreal kLevelBadgeMargin = 4;

// What decides a badge's pixels, with the fraction of a device pixel its
// origin falls on.
struct LevelBadgeKey {
    QString text;
    QFont font;
    QRgb textColor;
    QSizeF size;
    qreal scale;
    QPointF phase;
    int hints;
    bool operator==(const LevelBadgeKey &) const = default;
};

size_t qHash(const LevelBadgeKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.textColor, key.size.width(), key.size.height(),
        key.scale, key.phase.x(), key.phase.y(), key.hints);
}

// Whether the painter's device is a picture that is clear over area: glyphs
// blend with what lies under them, so a kept badge equals one drawn straight
// only where it lands on clear pixels, as in a row's own fresh picture.
bool levelBadgeLandsOnClearPixels(const QPainter &painter, const QRect &area)
{
    const QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const auto &image = static_cast<const QImage &>(*device);
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRect inside = area & image.rect();
    QRgb inked = 0;
    for (int y = inside.top(); y <= inside.bottom() && inked == 0; ++y) {
        // Or-ed over the line rather than stopped at the first pixel: the loop
        // is then a few wide steps.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            inked |= line[x];
    }
    return inked == 0;
}

QHash<LevelBadgeKey, QImage> &levelBadgePictures()
{
    static QHash<LevelBadgeKey, QImage> pictures;
    return pictures;
}
} // namespace

LQLiveChatLevelBadge::LQLiveChatLevelBadge(const QRectF &frame)
    : LQRoundRectLabel(frame)
{
    setUserInteractionEnabled(false);
    setFont(ui::Font::system(kLevelBadgeFontSize));
    setTextAlignment(Qt::AlignCenter);
    setAdjustsFontSizeToFitWidth(true);
    setMinimumScaleFactor(0.5);
    setCorner(kLevelBadgeColor, frame.width() / 2);
    setTextColor(Qt::white);
}

int LQLiveChatLevelBadge::keptPictureCount()
{
    return int(levelBadgePictures().size());
}

void LQLiveChatLevelBadge::draw(QPainter &painter, const QRectF &rect)
{
    const QTransform device = painter.deviceTransform();
    // A faded badge differs where the text lies over the circle, a turned or
    // stretched one is not a blit, and one over drawn pixels blends its glyphs
    // with them: those are drawn as they are.
    if (painter.opacity() < 1 || device.type() > QTransform::TxScale || device.m11() != device.m22()
        || device.m11() <= 0) {
        LQRoundRectLabel::draw(painter, rect);
        return;
    }
    const qreal scale = device.m11();
    const QPointF origin
        = device.map(rect.topLeft() - QPointF(kLevelBadgeMargin, kLevelBadgeMargin));
    const QPoint whole(int(std::floor(origin.x())), int(std::floor(origin.y())));
    const LevelBadgeKey key { text(), font(), textColor().rgba(), rect.size(), scale,
        origin - QPointF(whole), int(painter.renderHints()) };

    const QSizeF extent = (rect.size() + QSizeF(2, 2) * kLevelBadgeMargin) * scale;
    const QSize pictureSize(int(std::ceil(extent.width() + key.phase.x())),
        int(std::ceil(extent.height() + key.phase.y())));
    if (!levelBadgeLandsOnClearPixels(painter, QRect(whole, pictureSize))) {
        LQRoundRectLabel::draw(painter, rect);
        return;
    }

    auto &pictures = levelBadgePictures();
    auto found = pictures.constFind(key);
    if (found == pictures.constEnd()) {
        if (pictures.size() >= kLevelBadgePictureLimit)
            pictures.clear();
        QImage picture = ui::blankImage(pictureSize);
        QPainter inPicture(&picture);
        inPicture.setRenderHints(painter.renderHints());
        inPicture.setTransform(
            QTransform::fromTranslate(key.phase.x(), key.phase.y())
                .scale(scale, scale)
                .translate(kLevelBadgeMargin - rect.x(), kLevelBadgeMargin - rect.y()));
        LQRoundRectLabel::draw(inPicture, rect);
        inPicture.end();
        found = pictures.insert(key, picture);
    }

    // World transform that puts the picture's pixels on the device's whole pixels.
    const QTransform toDevice = painter.worldTransform().inverted() * device;
    painter.save();
    painter.setWorldTransform(
        QTransform::fromTranslate(whole.x(), whole.y()) * toDevice.inverted());
    // Whole pixels: nothing to smooth, and the painter blits the picture at once.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), *found);
    painter.restore();
}
