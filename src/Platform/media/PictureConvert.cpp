/*
 * Converts pictures between QImage and I420 and rescales I420 frames, with libyuv doing the pixel
 * work on buffers allocated here.
 */
#include "PictureConvert.h"

#include <libyuv.h>

namespace media
{

I420Frame toI420(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_RGB32);
    // Clearing the lowest bit rounds each side down to even, so 641x481 becomes 640x480 and the
    // last column and row are left out.
    I420Frame f = I420Frame::make(argb.width() & ~1, argb.height() & ~1);
    // Qt's RGB32 is B, G, R, A in memory: libyuv's "ARGB".
    libyuv::ARGBToI420(argb.constBits(), int(argb.bytesPerLine()), f.y(), f.strideY(), f.u(),
        f.strideUV(), f.v(), f.strideUV(), f.width, f.height);
    return f;
}

QImage toImage(const I420Frame &frame)
{
    QImage image(frame.width, frame.height, QImage::Format_RGB32);
    libyuv::I420ToARGB(frame.y(), frame.strideY(), frame.u(), frame.strideUV(), frame.v(),
        frame.strideUV(), image.bits(), int(image.bytesPerLine()), frame.width, frame.height);
    return image;
}

I420Frame scaled(const I420Frame &frame, int width, int height)
{
    if (frame.width == width && frame.height == height)
        return frame;
    I420Frame out = I420Frame::make(width, height);
    // make leaves captureMs at 0, so the capture time is carried over by hand.
    out.captureMs = frame.captureMs;
    libyuv::I420Scale(frame.y(), frame.strideY(), frame.u(), frame.strideUV(), frame.v(),
        frame.strideUV(), frame.width, frame.height, out.y(), out.strideY(), out.u(),
        out.strideUV(), out.v(), out.strideUV(), width, height, libyuv::kFilterBilinear);
    return out;
}

} // namespace media
