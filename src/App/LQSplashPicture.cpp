#include "LQSplashPicture.h"

#include "ImageResource.h"
#include "MappedPixels.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>

namespace
{

// The size a picture is shown at in the window's pixels: fitted, aspect
// kept, or, for a picture of the window's shape, the window's pixels exactly
// (a pixel's stretch at most), which the frame copies one to one rather than
// scaling the picture by a hair.
QSize shownSize(const QSize &picture, const QSize &pixels)
{
    const QSize fitted = picture.scaled(pixels, Qt::KeepAspectRatio);
    const bool windowsShape = std::abs(fitted.width() - pixels.width()) <= 1
        && std::abs(fitted.height() - pixels.height()) <= 1;
    return windowsShape ? pixels : fitted;
}

// The picture scaled to its shown size; one at that size is returned as it
// is. Where it shrinks by less than half (a window a little smaller than the
// picture, as usual), it is sampled between its four nearest pixels: a
// quarter of the work of Qt's smooth scale, which averages every pixel it
// covers and which a first start's first frame waits for, with nothing to
// tell the two apart at such a ratio.
QImage splashAtPixels(const QImage &bitmap, const QSize &pixels)
{
    const QSize shown = shownSize(bitmap.size(), pixels);
    const bool mild = shown.width() * 2 >= bitmap.width() && shown.height() * 2 >= bitmap.height();
    if (bitmap.isNull() || shown == bitmap.size() || shown.isEmpty() || !mild)
        return bitmap.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage scaled = ui::blankImage(shown);
    if (scaled.isNull())
        return {};
    {
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(QPointF(), QSizeF(shown)), bitmap, QRectF(bitmap.rect()));
    }
    if (!bitmap.hasAlphaChannel())
        scaled.reinterpretAsFormat(QImage::Format_RGB32);
    return scaled;
}

// A copy kept for the window at another size than it is shown at: one a
// pixel short, kept before such pictures filled the window.
bool keptAtAnotherSize(const QImage &kept, const QSize &pixels)
{
    return !kept.isNull() && kept.size() != shownSize(kept.size(), pixels);
}

// The picture at the scale at which it just fills the window.
ui::Image splashFillingWindow(const QImage &bitmap, const QSizeF &points)
{
    return ui::Image(
        bitmap, std::max(bitmap.width() / points.width(), bitmap.height() / points.height()));
}

// Whether the picture is opaque, asked here on the pool thread while its
// pixels are at hand: the frames ask (an opaque splash leaves the page's
// white beneath it unfilled), and then find the answer kept.
void lookThrough(const ui::Image &shown)
{
    shown.isOpaque();
}

// Pixels read ahead, when they were made for that size.
QImage pixelsMadeFor(const ui::PixelFile::Found &found, const QSize &size)
{
    return found.madeFor == size ? found.image : QImage();
}

LQSplashPicture::PixelsReading readPixelsAhead(
    const QString &file, const QString &sourcePath, const QSize &madeFor)
{
    auto done = std::make_shared<std::promise<ui::PixelFile::Found>>();
    LQSplashPicture::PixelsReading reading = done->get_future().share();
    QThreadPool::globalInstance()->start([done, file, sourcePath, madeFor] {
        done->set_value(
            ui::PixelFile::readMadeForAnySize(file, ui::PixelFile::keyOf(sourcePath, madeFor)));
    });
    return reading;
}

} // namespace

LQSplashPicture::LQSplashPicture(QString name, QString keptFile, BuiltPixels built)
    : m_name(std::move(name))
    , m_keptFile(std::move(keptFile))
    , m_built(std::move(built))
{
}

LQSplashPicture::~LQSplashPicture()
{
    if (m_loading.valid())
        m_loading.wait();
    if (m_scaling.valid())
        m_scaling.wait();
    if (m_keeping.valid())
        m_keeping.wait();
}

LQSplashPicture::Decoding LQSplashPicture::decodeAhead(
    const QString &name, const QString &keptFile, const BuiltPixels &built)
{
    // Built pixels that turn out not to fit are rare (a picture changed since
    // the build): that start decodes in load(), a little later.
    if (QFileInfo::exists(keptFile) || (!built.file.isEmpty() && QFileInfo::exists(built.file)))
        return {};
    // The image readers' plugin list is made here, on the thread that then
    // makes the application: made on the pool thread while the application
    // starts, both would write the library paths at once. Opening a reader
    // for the picture's own format makes it without loading every plugin.
    const ui::ImageResource resource = ui::ImageResource::find(name);
    QImageReader reader(resource.path, QFileInfo(resource.path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    reader.canRead();
    auto done = std::make_shared<std::promise<ui::Image>>();
    Decoding decoding = done->get_future().share();
    QThreadPool::globalInstance()->start([done, resource] { done->set_value(resource.read()); });
    return decoding;
}

LQSplashPicture::Ahead LQSplashPicture::readAhead(
    const QString &name, const QString &keptFile, const BuiltPixels &built)
{
    if (QFileInfo::exists(keptFile))
        return { .keptCopy = readPixelsAhead(keptFile, ui::ImageResource::find(name).path, {}) };
    if (!built.file.isEmpty() && QFileInfo::exists(built.file))
        return { .builtPixels
            = readPixelsAhead(built.file, ui::ImageResource::find(name).path, built.size) };
    return { .decoding = decodeAhead(name, keptFile, built) };
}

void LQSplashPicture::load(const QSizeF &points, const QSize &pixels, Ahead ahead)
{
    if (m_loading.valid())
        return;
    const ui::ImageResource resource = ui::ImageResource::find(m_name);
    m_key = ui::PixelFile::keyOf(resource.path, pixels);
    auto done = std::make_shared<std::promise<Loaded>>();
    m_loading = done->get_future().share();
    auto scaled = std::make_shared<std::promise<ui::Image>>();
    m_scaling = scaled->get_future().share();
    // On one of Qt's pool threads, a picture's conversion runs in one pass
    // there instead of starting more threads to share it.
    QThreadPool::globalInstance()->start([done, scaled, resource, file = m_keptFile, key = m_key,
                                             built = m_built, points, ahead = std::move(ahead)] {
        const QImage kept = ahead.keptCopy.valid()
            ? pixelsMadeFor(ahead.keptCopy.get(), key.madeFor)
            : ui::PixelFile::read(file, key);
        if (!kept.isNull() && !keptAtAnotherSize(kept, key.madeFor)) {
            const ui::Image shown = splashFillingWindow(kept, points);
            lookThrough(shown);
            done->set_value({ shown, Origin::KeptCopy });
            scaled->set_value(shown);
            return;
        }
        // The picture as decoded (or built), then at the window's pixels.
        Loaded shown { ahead.decoding.valid() ? ahead.decoding.get() : ui::Image(),
            Origin::Decoded };
        if (shown.image.isNull() && !built.file.isEmpty()) {
            const QImage pixels = ahead.builtPixels.valid()
                ? pixelsMadeFor(ahead.builtPixels.get(), built.size)
                : ui::PixelFile::read(built.file, ui::PixelFile::keyOf(resource.path, built.size));
            if (!pixels.isNull())
                shown = { ui::Image(pixels, resource.scale), Origin::BuiltPixels };
        }
        if (shown.image.isNull())
            shown.image = resource.read();
        if (!shown.image.isNull() && !points.isEmpty())
            shown.image = splashFillingWindow(shown.image.bitmap(), points);
        const QImage full = shown.image.bitmap();
        lookThrough(shown.image);
        done->set_value(std::move(shown));
        const ui::Image atWindowPixels = full.isNull() || key.madeFor.isEmpty() || points.isEmpty()
            ? ui::Image(full)
            : splashFillingWindow(splashAtPixels(full, key.madeFor), points);
        lookThrough(atWindowPixels);
        scaled->set_value(atWindowPixels);
    });
}

const LQSplashPicture::Loaded &LQSplashPicture::loaded()
{
    static const Loaded kReleased;
    if (m_released)
        return kReleased;
    if (!m_loading.valid())
        load({}, {});
    return m_loading.get();
}

ui::Image LQSplashPicture::image()
{
    return loaded().image;
}

ui::Image LQSplashPicture::imageAtWindowPixels()
{
    if (m_released)
        return {};
    if (!m_scaling.valid())
        load({}, {});
    return m_scaling.get();
}

LQSplashPicture::Origin LQSplashPicture::origin()
{
    return loaded().origin;
}

void LQSplashPicture::keepForNextStart()
{
    const Loaded &picture = loaded();
    if (picture.origin != Origin::KeptCopy && !picture.image.isNull() && m_key.sourceBytes >= 0
        && !m_keeping.valid()) {
        auto done = std::make_shared<std::promise<void>>();
        m_keeping = done->get_future();
        // The picture at the window's pixels, once it is scaled.
        QThreadPool::globalInstance()->start(
            [done, scaled = m_scaling, file = m_keptFile, key = m_key] {
                ui::PixelFile::write(file, key, splashAtPixels(scaled.get().bitmap(), key.madeFor));
                done->set_value();
            });
    }
    // Past the first frame the picture is the start page's alone (and the
    // copy's while it is made): it goes with the page, not at the exit.
    if (m_loading.valid())
        m_loading.wait();
    m_loading = {};
    m_scaling = {};
    m_released = true;
}
