#pragma once

// Pictures of the usual kind, made by a test or a benchmark to set beside the
// hostile ones: a photo-like canvas (a gradient with coloured patches, which
// compresses as a photo does) and its encoding in a given format.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

namespace lqtest
{

inline QImage photo(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, Qt::darkCyan);
    gradient.setColorAt(0.5, Qt::white);
    gradient.setColorAt(1, Qt::darkRed);
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 200; ++i)
        painter.fillRect(QRect((i * 97) % size.width(), (i * 61) % size.height(), 90, 60),
            QColor::fromHsv((i * 37) % 360, 160, 200));
    return image;
}

// Empty when the format cannot be written.
inline QByteArray encoded(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace lqtest
