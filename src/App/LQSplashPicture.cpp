#include "LQSplashPicture.h"

#include "ImageResource.h"

#include <QThreadPool>

#include <algorithm>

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

void LQSplashPicture::load(const QSizeF &points, const QSize &pixels)
{
    if (m_loading.valid())
        return;
    const ui::ImageResource resource = ui::ImageResource::find(m_name);
    m_key = ui::PixelFile::keyOf(resource.path, pixels);
    auto done = std::make_shared<std::promise<Loaded>>();
    m_loading = done->get_future().share();
    // On one of Qt's pool threads, a picture's conversion runs in one pass
    // there instead of starting more threads to share it.
    QThreadPool::globalInstance()->start([done, resource, file = m_keptFile, key = m_key, points] {
        const QImage kept = ui::PixelFile::read(file, key);
        if (kept.isNull()) {
            done->set_value({ resource.read(), false });
            return;
        }
        // The scale at which the copy just fills the window.
        const qreal scale
            = std::max(kept.width() / points.width(), kept.height() / points.height());
        done->set_value({ ui::Image(kept, scale), true });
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
                const QSize size = bitmap.size().scaled(key.madeFor, Qt::KeepAspectRatio);
                ui::PixelFile::write(file, key,
                    bitmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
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
