#include "StandinImageMaker.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace {
constexpr int kSidePx = 160;
constexpr int kLabelPx = 18;
} // namespace

QByteArray StandinImageMaker::pngForKey(const QString &key)
{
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
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
