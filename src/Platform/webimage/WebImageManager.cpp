/*
 * Answers a load from memory, disk or network, in that order, and at most once. loadImage()
 * settles refusals and memory hits before it returns; loadFromDisk() and then download() work on
 * queues and come back to the main thread, where m_failedUrls and the operation's flags are
 * changed. Their callbacks check the guard's token before touching the manager, which may have
 * been replaced meanwhile, and workers hold the cache by a pointer of their own.
 */
#include "WebImageManager.h"

#include "ImageDecoder.h"
#include "WorkQueue.h"

namespace ui
{

namespace
{

std::shared_ptr<WebImageManager> &sharedManagerSlot()
{
    static std::shared_ptr<WebImageManager> manager;
    return manager;
}

} // namespace

WebImageManager::WebImageManager(std::shared_ptr<ImageCache> cache)
    : m_cache(std::move(cache))
{
}

WebImageManager::~WebImageManager() = default;

WebImageManager &WebImageManager::shared()
{
    // Made at first use, and again if setShared() was given null. The reference is good only while
    // something owns this manager, so it should not be kept across setShared().
    auto &manager = sharedManagerSlot();
    if (!manager)
        manager = std::make_shared<WebImageManager>();
    return *manager;
}

void WebImageManager::setShared(std::shared_ptr<WebImageManager> manager)
{
    sharedManagerSlot() = std::move(manager);
}

QString WebImageManager::cacheKey(const QUrl &url)
{
    // The encoded form makes one key of an address: a path "/a b.png" is written "/a%20b.png".
    return url.toString(QUrl::FullyEncoded);
}

void WebImageManager::finish(const std::shared_ptr<WebImageOperation> &operation,
    const WebImageCompletion &completion, const Image &image, const QString &error,
    ImageCacheType type, const QUrl &url)
{
    if (operation->m_cancelled || operation->m_finished)
        return;
    // Set before the completion runs, so that cancel() called from inside it does nothing.
    operation->m_finished = true;
    operation->m_stopTransfer = nullptr;
    if (completion)
        completion(image, error, type, url);
}

std::shared_ptr<WebImageOperation> WebImageManager::loadImage(
    const QUrl &url, unsigned options, WebImageCompletion completion)
{
    auto operation = std::make_shared<WebImageOperation>();
    if (!ImageDownloader::isFetchable(url)) {
        finish(operation, completion, {}, QStringLiteral("no usable image address"),
            ImageCacheType::None, url);
        return operation;
    }
    // RetryFailed only passes this check; the address leaves the set when a download has given a
    // readable picture.
    if (m_failedUrls.contains(url) && !(options & WebImageOption::RetryFailed)) {
        finish(operation, completion, {}, QStringLiteral("image address failed before"),
            ImageCacheType::None, url);
        return operation;
    }
    const Image cached = m_cache->imageFromMemory(cacheKey(url));
    if (!cached.isNull()) {
        finish(operation, completion, cached, {}, ImageCacheType::Memory, url);
        return operation;
    }
    loadFromDisk(operation, url, options, std::move(completion));
    return operation;
}

void WebImageManager::loadFromDisk(const std::shared_ptr<WebImageOperation> &operation,
    const QUrl &url, unsigned options, WebImageCompletion completion)
{
    const std::shared_ptr<ImageCache> cache = m_cache;
    const QString key = cacheKey(url);
    const auto alive = m_guard.token();
    WorkQueue::decodeQueue().run<Image>([cache, key] { return cache->imageFromDisk(key); },
        [this, alive, operation, url, options, key, completion = std::move(completion)](
            Image image) {
            // A load cancelled during the disk read stops here and never reaches the network.
            if (!alive || operation->isCancelled())
                return;
            if (image.isNull()) {
                download(operation, url, options, completion);
                return;
            }
            // Two views may have asked at once: both show one picture.
            finish(operation, completion, m_cache->keepInMemory(image, key), {},
                ImageCacheType::Disk, url);
        });
}

void WebImageManager::download(const std::shared_ptr<WebImageOperation> &operation, const QUrl &url,
    unsigned options, WebImageCompletion completion)
{
    const auto alive = m_guard.token();
    const std::shared_ptr<ImageCache> cache = m_cache;
    auto done = [this, alive, cache, operation, url, completion](
                    const QByteArray &bytes, const QString &error) {
        if (!alive)
            return;
        if (!error.isEmpty()) {
            // Any download error marks the address, a timeout included; a cancelled transfer does
            // not, as its callback never runs.
            m_failedUrls.insert(url);
            finish(operation, completion, {}, error, ImageCacheType::None, url);
            return;
        }
        WorkQueue::downloadDecodeQueue().run<Image>(
            [cache, bytes, url] {
                Image image = ImageDecoder::decode(bytes);
                // Stored on the worker, before the main thread hears of the picture.
                cache->storeImage(image, cacheKey(url), true, bytes);
                return image;
            },
            [this, alive, operation, url, completion](Image image) {
                // Cancellation is not checked here: the outcome still updates m_failedUrls, and
                // finish() drops the answer.
                if (!alive)
                    return;
                if (image.isNull()) {
                    m_failedUrls.insert(url);
                    finish(operation, completion, {}, QStringLiteral("unreadable image data"),
                        ImageCacheType::None, url);
                    return;
                }
                m_failedUrls.remove(url);
                finish(operation, completion, image, {}, ImageCacheType::None, url);
            });
    };
    const quint64 token = m_downloader->download(url, options, std::move(done));
    std::weak_ptr<ImageDownloader> downloader = m_downloader;
    // Token 0 means that the address was refused and the error already delivered, so there is
    // nothing to stop.
    if (token && !operation->isFinished()) {
        // The weak pointer keeps an operation held by a view from prolonging the downloader's
        // life. While the picture is being decoded the token is already spent, and cancelling it
        // changes nothing.
        operation->m_stopTransfer = [downloader, token] {
            if (auto strong = downloader.lock())
                strong->cancel(token);
        };
    }
}

void WebImageManager::prefetch(const QList<QUrl> &urls)
{
    // The returned operation is dropped, so a prefetch cannot be cancelled; the queued callbacks
    // keep it alive until it ends.
    for (const QUrl &url : urls)
        loadImage(url, WebImageOption::LowPriority, {});
}

} // namespace ui
