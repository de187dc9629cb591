#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace ui
{

// One kind of particle an emitter layer gives birth to. Ranges spread a
// value evenly on both sides (value ± range); angles are radians, speeds
// per second, image sizes in points.
struct EmitterCell {
    QString name;
    QImage contents;
    QColor color = Qt::white; // multiplies the image
    qreal birthRate = 0; // particles per second
    qreal lifetimeSec = 0;
    qreal lifetimeRangeSec = 0;
    qreal velocity = 0;
    qreal velocityRange = 0;
    qreal xAcceleration = 0;
    qreal yAcceleration = 0;
    qreal emissionLongitude = 0; // direction in the plane, 0 = +x, pi/2 = down
    qreal emissionRange = 0; // the spread of directions around it
    qreal scale = 1;
    qreal scaleRange = 0;
    qreal scaleSpeed = 0;
    qreal spin = 0;
    qreal spinRange = 0;
    qreal alphaSpeed = 0;
    qreal alphaRange = 0;
};

} // namespace ui
