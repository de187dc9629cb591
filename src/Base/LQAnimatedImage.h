#pragma once

#include "Image.h"

#include <QList>

// Frames played in order over a duration, again and again (an image view
// shows them with setAnimationImages and setAnimationDurationMs).
struct LQAnimatedImage {
    QList<ui::Image> images;
    qreal durationSec = 0;

    bool isNull() const { return images.isEmpty(); }
    bool operator==(const LQAnimatedImage &other) const = default;
};
