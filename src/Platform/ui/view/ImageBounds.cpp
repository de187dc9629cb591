#include "ImageBounds.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>

namespace ui
{

QSize ImageBounds::decodeSize(const QSize &canvas, const QSize &shown)
{
    if (canvas.isEmpty() || qint64(canvas.width()) * canvas.height() > kCanvasPixelBudget)
        return {};
    if (shown.isEmpty() || (canvas.width() <= shown.width() && canvas.height() <= shown.height()))
        return canvas;
    return canvas.scaled(shown, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QSize ImageBounds::canvas(QImageReader &reader)
{
    const QSize first = reader.size();
    QIODevice *device = reader.device();
    const QByteArray head = device ? device->peek(10) : QByteArray();
    if (head.size() < 10 || !head.startsWith("GIF8"))
        return first;
    const auto u16
        = [&head](int at) { return int(uchar(head[at])) | int(uchar(head[at + 1])) << 8; };
    return QSize(u16(6), u16(8)).expandedTo(first);
}

bool ImageBounds::prepare(QImageReader &reader, const QSize &shown)
{
    const QSize canvas = ImageBounds::canvas(reader);
    const QSize decoded = decodeSize(canvas, shown);
    if (decoded.isEmpty())
        return false;
    if (decoded != canvas)
        reader.setScaledSize(decoded);
    return true;
}

QImage ImageBounds::read(const QByteArray &bytes, const QSize &shown)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!prepare(reader, shown))
        return {};
    return reader.read();
}

} // namespace ui
