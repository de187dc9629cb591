/*
 * Turns encoded bytes into pictures ready for drawing, as one image or as the frames of an
 * animation, and writes pictures back as PNG. Both decoders go through ImageReading, which must
 * admit the data before anything is read, and convert each bitmap to the premultiplied format. The
 * scale travels inside the PNG as a text entry, so what encode() writes comes back from decode()
 * at the same size in points.
 */
#include "ImageDecoder.h"

#include "ImageReading.h"
#include "WorkQueue.h"

#include <QBuffer>
#include <QImageWriter>

namespace ui
{

namespace
{

constexpr auto kScaleText = "lq-scale";
constexpr int kDefaultFrameDelayMs = 100;

// Pictures without the entry, or with one that is not a positive number, count as one pixel per
// point.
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

// A picture decoded smaller than its canvas keeps its size in points.
qreal shownScale(qreal scale, ImageReading &reading)
{
    const QSize canvas = reading.canvas();
    const QSize decoded = reading.reader().scaledSize();
    // A canvas 600 wide at scale 2 shows as 300 points. Decoded at 300 pixels its scale becomes 2
    // * 300 / 600 = 1, which is again 300 points.
    return decoded.isEmpty() || canvas.isEmpty() ? scale : scale * decoded.width() / canvas.width();
}

} // namespace

Image ImageDecoder::decode(const QByteArray &data, const QSize &shown)
{
    // A decoding on a worker stops with the application.
    ImageReading reading(data, shown, WorkQueue::isCurrentJobAbandoned);
    if (!reading.isAdmitted())
        return {};
    const qreal scale = shownScale(scaleOf(reading.reader()), reading);
    QImage bitmap = reading.read();
    if (bitmap.isNull())
        return {};
    toDrawingFormat(bitmap);
    return Image(bitmap, scale);
}

// Gives all frames with their total duration, or just the first frame with duration 0 when the
// animation exceeds the budget. Refused, unreadable or interrupted data gives no frames.
ImageDecoder::Frames ImageDecoder::decodeFrames(
    const QByteArray &data, const FrameBudget &budget, const QSize &shown)
{
    ImageReading reading(data, shown, WorkQueue::isCurrentJobAbandoned);
    if (!reading.isAdmitted())
        return {};
    QImageReader &reader = reading.reader();
    const qreal scale = shownScale(scaleOf(reader), reading);
    if (reading.readsInOnePass()) { // a still picture
        QImage bitmap = reading.read();
        if (bitmap.isNull())
            return {};
        toDrawingFormat(bitmap);
        return { .images = { Image(bitmap, scale) } };
    }
    // Frame count and size come from the headers, before any frame is decoded;
    // a count the format cannot tell is checked frame by frame.
    const QSize frameSize = reader.scaledSize().isEmpty() ? reading.canvas() : reader.scaledSize();
    const qint64 framePixels = qint64(frameSize.width()) * frameSize.height();
    // A limit of 0 or less means none. Frames of 200 by 100 take 20,000 pixels each, so a budget
    // of 1,000,000 allows 50. The product is 64-bit because the counts and sizes come from the
    // data.
    const auto withinBudget = [&](qint64 count) {
        return (budget.frames <= 0 || count <= budget.frames)
            && (budget.pixels <= 0 || count * framePixels <= budget.pixels);
    };
    // A known count over the budget is settled here, and the loop stops after one frame. Formats
    // that cannot tell their count report 0 and are checked inside the loop.
    const bool overBudget = reader.imageCount() > 1 && !withinBudget(reader.imageCount());
    bool trimmed = false;
    Frames frames;
    QImage bitmap;
    while (reader.read(&bitmap)) {
        toDrawingFormat(bitmap);
        frames.images.append(Image(bitmap, scale));
        const int delay = reader.nextImageDelay();
        // Frames that name no delay get the default, so they still take up time in the total.
        frames.durationMs += delay > 0 ? delay : kDefaultFrameDelayMs;
        if (!reader.supportsAnimation() || overBudget)
            break;
        // Looks one frame ahead, and only trims if another frame is really there: with a budget of
        // 10, an animation of exactly 10 frames stays whole.
        if (!withinBudget(frames.images.size() + 1) && reader.canRead()) {
            trimmed = true;
            break;
        }
    }
    // Reading that was interrupted gives nothing, so half an animation is not taken for a complete
    // one.
    if (reading.wasCutOff())
        return {};
    if (overBudget || trimmed)
        frames.images.resize(std::min<qsizetype>(frames.images.size(), 1));
    // A duration of 0 marks a still picture. A single frame in an animated format that was within
    // budget keeps its delay.
    if (frames.images.size() == 1 && (overBudget || trimmed || !reader.supportsAnimation()))
        frames.durationMs = 0;
    return frames;
}

ImageDecoder::Frames ImageDecoder::decodeFrames(const QByteArray &data)
{
    return decodeFrames(data, FrameBudget {});
}

// Empty bytes mean a null picture or a failed write. The bitmap is written upright, with the scale
// stored beside it for scaleOf() to read.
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
