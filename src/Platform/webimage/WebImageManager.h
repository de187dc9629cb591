#pragma once

#include "Guard.h"
#include "ImageCache.h"
#include "ImageDownloader.h"
#include "WebImageOperation.h"
#include "WebImageTypes.h"

#include <QSet>

#include <memory>

namespace ui
{

// Loads pictures by address: memory cache, then disk cache (read on a
// worker), then the network; downloads are decoded on a worker and stored in
// both caches under the address. Addresses whose download failed are refused
// for the rest of the run unless a load asks to retry them. Main thread only;
// every completion runs there (at once for a memory hit or a refusal).
class WebImageManager
{
public:
    explicit WebImageManager(std::shared_ptr<ImageCache> cache = ImageCache::shared());
    ~WebImageManager();

    // The process-wide manager; tests put a fresh one (a "restart") in place.
    static WebImageManager &shared();
    static void setShared(std::shared_ptr<WebImageManager> manager);

    std::shared_ptr<WebImageOperation> loadImage(
        const QUrl &url, unsigned options, WebImageCompletion completion);
    // Loads into the caches without a completion (lists about to show).
    void prefetch(const QList<QUrl> &urls);

    ImageCache &imageCache() { return *m_cache; }
    std::shared_ptr<ImageCache> imageCachePtr() const { return m_cache; }
    // The cache key of an address.
    static QString cacheKey(const QUrl &url);
    bool isFailedUrl(const QUrl &url) const { return m_failedUrls.contains(url); }

private:
    void loadFromDisk(const std::shared_ptr<WebImageOperation> &operation, const QUrl &url,
        unsigned options, WebImageCompletion completion);
    void download(const std::shared_ptr<WebImageOperation> &operation, const QUrl &url,
        unsigned options, WebImageCompletion completion);
    static void finish(const std::shared_ptr<WebImageOperation> &operation,
        const WebImageCompletion &completion, const Image &image, const QString &error,
        ImageCacheType type, const QUrl &url);

    std::shared_ptr<ImageCache> m_cache;
    std::shared_ptr<ImageDownloader> m_downloader = std::make_shared<ImageDownloader>();
    QSet<QUrl> m_failedUrls;
    platform::Guard m_guard;
};

} // namespace ui
