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

} // namespace

LQSplashPicture::LQSplashPicture(QString name, QString keptFile)
    : m_name(std::move(name))
    , m_keptFile(std::move(keptFile))
{
}

LQSplashPicture::~LQSplashPicture()
{
    if (m_loading.valid())
        m_loading.wait();
    if (m_keeping.valid())
        m_keeping.wait();
}

LQSplashPicture::Decoding LQSplashPicture::decodeAhead(const QString &name, const QString &keptFile)
{
    if (QFileInfo::exists(keptFile))
        return {};
    // The image readers' plugin list is made here, on the thread that then
    // makes the application: made on the pool thread while the application
    // starts, both would write the library paths at once.
    QImageReader::supportedImageFormats();
    auto done = std::make_shared<std::promise<ui::Image>>();
    Decoding decoding = done->get_future().share();
    QThreadPool::globalInstance()->start(
        [done, name] { done->set_value(ui::ImageResource::find(name).read()); });
    return decoding;
}

void LQSplashPicture::load(const QSizeF &points, const QSize &pixels, Decoding ahead)
{
    if (m_loading.valid())
        return;
    const ui::ImageResource resource = ui::ImageResource::find(m_name);
    m_key = ui::PixelFile::keyOf(resource.path, pixels);
    auto done = std::make_shared<std::promise<Loaded>>();
    m_loading = done->get_future().share();
    // On one of Qt's pool threads, a picture's conversion runs in one pass
    // there instead of starting more threads to share it.
    QThreadPool::globalInstance()->start([done, resource, file = m_keptFile, key = m_key, points,
                                             ahead = std::move(ahead)] {
        const QImage kept = ui::PixelFile::read(file, key);
        if (!kept.isNull()) {
            done->set_value({ splashFillingWindow(kept, points), true });
            return;
        }
        // Scaled here as the copy is, so the first frame draws it one to
        // one as later starts do, and the copy is made without scaling.
        const ui::Image decoded = ahead.valid() ? ahead.get() : resource.read();
        if (decoded.isNull() || key.madeFor.isEmpty() || points.isEmpty()) {
            done->set_value({ decoded, false });
            return;
        }
        done->set_value(
            { splashFillingWindow(splashAtPixels(decoded.bitmap(), key.madeFor), points), false });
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

bool LQSplashPicture::fromKeptCopy()
{
    return loaded().kept;
}

void LQSplashPicture::keepForNextStart()
{
    const Loaded &picture = loaded();
    if (!picture.kept && !picture.image.isNull() && m_key.sourceBytes >= 0 && !m_keeping.valid()) {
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
