#pragma once

#include "ImagePickerController.h"
#include "PhotoLibrary.h"
#include "Settings.h"
#include "TestSupport.h"
#include "WorkQueue.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QUuid>

#include <vector>

namespace albumtest
{

// Lets decodes and writes finish and their answers land (they may start more).
inline void drain()
{
    for (int round = 0; round < 6; ++round) {
        ui::WorkQueue::named(QStringLiteral("photo_library_queue")).waitForDone();
        QCoreApplication::processEvents();
    }
}

// A fresh album folder named by the "album-dir" setting, filled by the test.
// Pictures are dated an hour apart in the order they are added, so the
// camera roll's order is the order of add().
class AlbumFolder
{
public:
    AlbumFolder()
    {
        path = lqtest::dataDir() + "/album-" + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(path);
        platform::Settings::shared().set("album-dir", path);
        platform::PhotoLibrary::shared().reset();
        ui::ImagePickerController::setAuthorizationStatus(
            ui::ImagePickerController::Authorization::Authorized);
    }
    ~AlbumFolder()
    {
        drain();
        platform::PhotoLibrary::shared().reset();
        ui::ImagePickerController::setAuthorizationStatus(
            ui::ImagePickerController::Authorization::Authorized);
        platform::Settings::shared().set("album-dir", QString());
        QDir(path).removeRecursively();
    }

    // A picture of one colour with its number drawn on it; answers its URL.
    QString add(const QSize &size, const QColor &color, const QString &suffix = "png")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(names.size()));
        painter.end();
        const QString name
            = QStringLiteral("photo-%1.%2").arg(names.size(), 3, 10, QChar('0')).arg(suffix);
        const QString file = QDir(path).filePath(name);
        image.save(file);
        QFile handle(file);
        handle.open(QIODevice::ReadWrite);
        const QDateTime when
            = QDateTime::currentDateTimeUtc().addDays(-30).addSecs(3600 * names.size());
        handle.setFileTime(when, QFileDevice::FileModificationTime);
        names << name;
        return platform::PhotoLibrary::assetURLForFileName(name);
    }
    // Colours that tell the pictures apart.
    static QColor colorOf(int index)
    {
        return QColor::fromHsv((index * 37) % 360, 200, 200).toRgb();
    }
    std::vector<QString> addMany(int count, const QSize &size = { 120, 90 })
    {
        std::vector<QString> urls;
        for (int i = 0; i < count; ++i)
            urls.push_back(add(size, colorOf(i)));
        return urls;
    }

    QString path;
    QStringList names;
};

// The colour at the centre of a picture, to tell which photo it is.
inline QColor centreColor(const QImage &image)
{
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 4);
}

// Whether a picture shows a colour (scaling blurs it a little).
inline bool showsColor(const QImage &image, const QColor &color)
{
    const QColor seen = centreColor(image);
    return seen.isValid() && std::abs(seen.red() - color.red()) < 12
        && std::abs(seen.green() - color.green()) < 12 && std::abs(seen.blue() - color.blue()) < 12;
}

} // namespace albumtest
