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
    if (auto &slot = sharedSlot())
        *slot->m_alive = false;
    sharedSlot().reset();
}

bool LQConfigPicturePreload::isPreloadable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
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
    if (m_scheduled || m_queue.isEmpty() || m_inFlight >= kMaxInFlight)
        return;
    m_scheduled = true;
    const std::weak_ptr<bool> alive = m_alive;
    platform::RunLoop::main()
        .post([this, alive] {
            if (!alive.lock())
                return;
            m_scheduled = false;
            startNext();
        })
        .detach();
}

void LQConfigPicturePreload::startNext()
{
    const std::weak_ptr<bool> alive = m_alive;
    while (m_inFlight < kMaxInFlight && !m_queue.isEmpty()) {
        ++m_inFlight;
        ui::WebImageManager::shared().loadImage(m_queue.takeFirst(),
            ui::WebImageOption::LowPriority,
            [this, alive](const ui::Image &, const QString &, ui::ImageCacheType, const QUrl &) {
                if (!alive.lock())
                    return;
                --m_inFlight;
                scheduleNext();
            });
    }
}
