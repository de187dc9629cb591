#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QRectF>
#include <QString>

namespace lqtest
{

// Saves a picture for a person to look at, only when LQ_SNAPSHOT_DIR is set.
inline void saveSnapshot(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Whether every band of an area of a snapshot has something drawn on the backdrop:
// a band all backdrop is a part of, say, a list showing no row.
inline bool everyBandDrawn(
    const QImage &shot, const QRectF &area, int bands, const QColor &backdrop)
{
    const qreal scale = shot.devicePixelRatio();
    const QRect pixels((area.topLeft() * scale).toPoint(), (area.size() * scale).toSize());
    const int bandHeight = pixels.height() / bands;
    for (int band = 0; band < bands; ++band) {
        bool drawn = false;
        for (int y = pixels.top() + band * bandHeight;
             !drawn && y < pixels.top() + (band + 1) * bandHeight; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
            for (int x = pixels.left(); !drawn && x <= pixels.right(); ++x)
                drawn = line[x] != backdrop.rgba();
        }
        if (!drawn)
            return false;
    }
    return true;
}

} // namespace lqtest
