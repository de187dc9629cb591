#include "LQSplashPicture.h"

#include "ImageResource.h"

#include <QFileInfo>
#include <QImageReader>
#include <QThreadPool>

#include <algorithm>

namespace
{

// The picture scaled (aspect kept) to fit the window's pixels; one that
// already fits is returned as it is.
QImage splashAtPixels(const QImage &bitmap, const QSize &pixels)
{
    const QSize size = bitmap.size().scaled(pixels, Qt::KeepAspectRatio);
    return bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The picture at the scale at which it just fills the window.
ui::Image splashFillingWindow(const QImage &bitmap, const QSizeF &points)
{
    return ui::Image(
        bitmap, std::max(bitmap.width() / points.width(), bitmap.height() / points.height()));
}

// The copy read ahead, when it was made for this window.
QImage keptCopyFor(const ui::PixelFile::Found &found, const QSize &pixels)
{
    return found.madeFor == pixels ? found.image : QImage();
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
    if (!QFileInfo::exists(keptFile))
        return { {}, decodeAhead(name, keptFile, built) };
    auto done = std::make_shared<std::promise<ui::PixelFile::Found>>();
    KeptReading reading = done->get_future().share();
    QThreadPool::globalInstance()->start(
        [done, keptFile, source = ui::ImageResource::find(name).path] {
            done->set_value(
                ui::PixelFile::readMadeForAnySize(keptFile, ui::PixelFile::keyOf(source, QSize())));
        });
    return { std::move(reading), {} };
}

void LQSplashPicture::load(
    const QSizeF &points, const QSize &pixels, Decoding ahead, KeptReading keptAhead)
{
    if (m_loading.valid())
        return;
    const ui::ImageResource resource = ui::ImageResource::find(m_name);
    m_key = ui::PixelFile::keyOf(resource.path, pixels);
    auto done = std::make_shared<std::promise<Loaded>>();
    m_loading = done->get_future().share();
    // On one of Qt's pool threads, a picture's conversion runs in one pass
    // there instead of starting more threads to share it.
    QThreadPool::globalInstance()->start([done, resource, file = m_keptFile, key = m_key,
                                             built = m_built, points, ahead = std::move(ahead),
                                             keptAhead = std::move(keptAhead)] {
        const QImage kept = keptAhead.valid() ? keptCopyFor(keptAhead.get(), key.madeFor)
                                              : ui::PixelFile::read(file, key);
        if (!kept.isNull()) {
            done->set_value({ splashFillingWindow(kept, points), Origin::KeptCopy });
            return;
        }
        // Shown as decoded: the first frame scales it as any picture is
        // drawn, rather than waiting for the smooth scaling, which the copy
        // gets after that frame.
        Loaded shown { ahead.valid() ? ahead.get() : ui::Image(), Origin::Decoded };
        if (shown.image.isNull() && !built.file.isEmpty()) {
            const QImage pixels
                = ui::PixelFile::read(built.file, ui::PixelFile::keyOf(resource.path, built.size));
            if (!pixels.isNull())
                shown = { ui::Image(pixels, resource.scale), Origin::BuiltPixels };
        }
        if (shown.image.isNull())
            shown.image = resource.read();
        if (!shown.image.isNull() && !points.isEmpty())
            shown.image = splashFillingWindow(shown.image.bitmap(), points);
        done->set_value(std::move(shown));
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
        QThreadPool::globalInstance()->start(
            [done, bitmap = picture.image.bitmap(), file = m_keptFile, key = m_key] {
                ui::PixelFile::write(file, key, splashAtPixels(bitmap, key.madeFor));
                done->set_value();
            });
    }
    // Past the first frame the picture is the start page's alone (and the
    // copy's while it is made): it goes with the page, not at the exit.
    if (m_loading.valid())
        m_loading.wait();
    m_loading = {};
    m_released = true;
}
