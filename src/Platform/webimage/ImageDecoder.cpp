#include "ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace ui
{

namespace
{

constexpr auto kScaleText = "lq-scale";
constexpr int kDefaultFrameDelayMs = 100;

qreal scaleOf(const QImageReader &reader)
{
    bool ok = false;
    const qreal scale = reader.text(kScaleText).toDouble(&ok);
    return ok && scale > 0 ? scale : 1.0;
}

// In place: no second full-size picture, and a decoded JPEG only changes
// its label.
void toDrawingFormat(QImage &bitmap)
{
    bitmap.convertTo(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

Image ImageDecoder::decode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const qreal scale = scaleOf(reader);
    QImage bitmap = reader.read();
    if (bitmap.isNull())
        return {};
    toDrawingFormat(bitmap);
    return Image(bitmap, scale);
}

ImageDecoder::Frames ImageDecoder::decodeFrames(const QByteArray &data, const FrameBudget &budget)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const qreal scale = scaleOf(reader);
    // Frame count and size come from the headers, before any frame is decoded;
    // a count the format cannot tell is checked frame by frame.
    const qint64 framePixels = qint64(reader.size().width()) * reader.size().height();
    const auto withinBudget = [&](qint64 count) {
        return (budget.frames <= 0 || count <= budget.frames)
            && (budget.pixels <= 0 || count * framePixels <= budget.pixels);
    };
    const bool overBudget = reader.imageCount() > 1 && !withinBudget(reader.imageCount());
    bool trimmed = false;
    Frames frames;
    QImage bitmap;
    while (reader.read(&bitmap)) {
        toDrawingFormat(bitmap);
        frames.images.append(Image(bitmap, scale));
        const int delay = reader.nextImageDelay();
        frames.durationMs += delay > 0 ? delay : kDefaultFrameDelayMs;
        if (!reader.supportsAnimation() || overBudget)
            break;
        if (!withinBudget(frames.images.size() + 1) && reader.canRead()) {
            trimmed = true;
            break;
        }
    }
    if (overBudget || trimmed)
        frames.images.resize(std::min<qsizetype>(frames.images.size(), 1));
    if (frames.images.size() == 1 && (overBudget || trimmed || !reader.supportsAnimation()))
        frames.durationMs = 0;
    return frames;
}

ImageDecoder::Frames ImageDecoder::decodeFrames(const QByteArray &data)
{
    return decodeFrames(data, FrameBudget {});
}

QByteArray ImageDecoder::encode(const Image &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setText(kScaleText, QString::number(image.scale()));
    if (!writer.write(image.uprightBitmap()))
        return {};
    return bytes;
}

} // namespace ui
