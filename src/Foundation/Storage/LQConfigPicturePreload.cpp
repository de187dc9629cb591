/*
 * Feeds picture addresses to the web image loader in small batches. preload() filters and queues
 * them, scheduleNext() posts one turn of the main run loop, and startNext() fills the free slots
 * on that turn. Each finished load frees its slot and calls scheduleNext() again, until the queue
 * is empty.
 */
#include "LQConfigPicturePreload.h"

#include "LQHttpHelper.h"
#include "LQImageAddress.h"
#include "RunLoop.h"
#include "Settings.h"
#include "WebImageManager.h"

namespace
{

std::unique_ptr<LQConfigPicturePreload> &sharedSlot()
{
    static std::unique_ptr<LQConfigPicturePreload> preload;
    return preload;
}

} // namespace

LQConfigPicturePreload &LQConfigPicturePreload::shared()
{
    auto &slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<LQConfigPicturePreload>();
    return *slot;
}

void LQConfigPicturePreload::resetShared()
{
    sharedSlot().reset();
}

bool LQConfigPicturePreload::isPreloadable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // With no "image-base" set this host is empty and matches nothing, since addresses without a
    // host were refused above.
    const QString pictureHost
        = QUrl(platform::Settings::shared().value(QStringLiteral("image-base"))).host();
    return url.host().compare(pictureHost, Qt::CaseInsensitive) == 0
        || LQHttpHelper::isServiceUrl(url.toString());
}

void LQConfigPicturePreload::preload(const QStringList &keys)
{
    for (const QString &key : keys) {
        const QUrl url = LQImageAddress::urlWithSubURLString(key.trimmed());
        if (!isPreloadable(url) || m_asked.contains(url))
            continue;
        m_asked.insert(url);
        m_queue << url;
    }
    scheduleNext();
}

void LQConfigPicturePreload::scheduleNext()
{
    // m_scheduled keeps it to one posted turn at a time, however often preload() is called.
    if (m_scheduled || m_queue.isEmpty() || m_inFlight >= kMaxInFlight)
        return;
    m_scheduled = true;
    platform::RunLoop::main()
        .post(m_guard.bind([this] {
            m_scheduled = false;
            startNext();
        }))
        .detach();
}

void LQConfigPicturePreload::startNext()
{
    while (m_inFlight < kMaxInFlight && !m_queue.isEmpty()) {
        // Counted before loadImage, so a callback that ran at once would still find its slot
        // counted. With six queued, four start; the first to finish brings the count to 3 and the
        // fifth follows on a later turn.
        ++m_inFlight;
        ui::WebImageManager::shared().loadImage(m_queue.takeFirst(),
            ui::WebImageOption::LowPriority,
            m_guard.bind(
                [this](const ui::Image &, const QString &, ui::ImageCacheType, const QUrl &) {
                    --m_inFlight;
                    scheduleNext();
                }));
    }
}
