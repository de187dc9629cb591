#pragma once

#include "I420Frame.h"

#include <QImage>

namespace media
{

// Conversions between Qt's images and I420 (through libyuv).
I420Frame toI420(const QImage &image);
QImage toImage(const I420Frame &frame);
// Scales into a frame of the given size (the same frame when sizes match).
I420Frame scaled(const I420Frame &frame, int width, int height);

} // namespace media
