#include "StandinImageMaker.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kSidePx = 160;
constexpr int kLabelPx = 18;
// Splash keys get a phone-screen-shaped picture, as a real splash would be.
const QSize kSplashPx(750, 1334);

QByteArray encode(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QImage splash()
{
    QImage image(kSplashPx, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kSplashPx.height());
    sky.setColorAt(0, QColor("#FF9A3C"));
    sky.setColorAt(1, QColor("#FF5E3A"));
    painter.fillRect(image.rect(), sky);
    QFont font = painter.font();
    font.setPixelSize(96);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 380, kSplashPx.width(), 140), Qt::AlignCenter, QStringLiteral("耀耀直播"));
    font.setPixelSize(36);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(0, 540, kSplashPx.width(), 60), Qt::AlignCenter, QStringLiteral("stand-in splash"));
    return image;
}
} // namespace

QByteArray StandinImageMaker::pngForKey(const QString &key)
{
    if (key.startsWith(QLatin1String("splash/")))
        return encode(splash());
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5);
    const QColor background = QColor::fromHsv(uchar(digest.at(0)) * 359 / 255, 120, 220);
    QImage image(kSidePx, kSidePx, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(background.darker(140));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(kSidePx / 4, kSidePx / 8, kSidePx / 2, kSidePx / 2));
    QFont font = painter.font();
    font.setPixelSize(kLabelPx);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(4, kSidePx * 5 / 8, kSidePx - 8, kSidePx * 3 / 8),
                     Qt::AlignCenter | Qt::TextWrapAnywhere, QFileInfo(key).baseName());
    painter.end();
    return encode(image);
}
