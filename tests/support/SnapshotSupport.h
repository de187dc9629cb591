#pragma once

#include <QDir>
#include <QImage>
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

} // namespace lqtest
