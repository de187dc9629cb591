#include "PrescaledImages.h"

#include "InkSpans.h"
#include "MappedPixels.h"
#include "RowBands.h"

#include <QCache>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

namespace ui
{

// A copy at one size, with where its rows hold ink: most of a drawn heart's
// square is clear margin.
struct PrescaledImages::Sprite {
    QImage image;
    InkSpans ink;
    // The draws' count when it was last drawn: a drawer's slot finds it
    // without the store's lock.
    mutable std::atomic<quint64> lastDrawn = 0;
    mutable std::atomic<qint64> lastDrawnMs = 0;
};

namespace
{

// A picture this large is rarely redrawn at one size often enough to pay for its copy.
constexpr qsizetype kLargestBytes = 512 * 512 * 4;

struct Key {
    qint64 source = 0; // QImage::cacheKey: never reused for other pixels
    QSize size;
    qreal dpr = 1;
    bool operator==(const Key &) const = default;
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.source, key.size.width(), key.size.height(), key.dpr);
}

// Sizes drawn once are only remembered: a picture that grows or shrinks in an
// animation is drawn at each size once, and keeping each copy would only fill
// the budget.
constexpr int kSizesRemembered = 4096;

using Sprite = PrescaledImages::Sprite;

struct Copy {
    std::shared_ptr<const Sprite> sprite;
};

// Idle copies are looked for at most this often: keeping many new sizes in
// a frame (the first frames of falling hearts) looks once.
constexpr qint64 kIdleLookEveryMs = 1000;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Drawing may happen off the main thread (chat lines are laid out on a worker).
struct Store {
    QMutex mutex;
    QCache<Key, Copy> images { PrescaledImages::kBudgetBytes };
    QCache<Key, bool> drawnOnce { kSizesRemembered };
    std::atomic<quint64> draws = 0;
    std::atomic<PrescaledImages::Clock> clock = steadyMs;
    std::optional<qint64> idleLookedAtMs;
};

Store &store()
{
    static Store s;
    return s;
}

std::shared_ptr<const Sprite> resample(const QImage &bitmap, QSize size, qreal dpr)
{
    QImage scaled = blankImage(size);
    {
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), bitmap);
    }
    scaled.setDevicePixelRatio(dpr);
    auto sprite = std::make_shared<Sprite>();
    sprite->ink = InkSpans(scaled);
    sprite->image = std::move(scaled);
    return sprite;
}

qint64 nowMs()
{
    return store().clock.load(std::memory_order_relaxed)();
}

void noteDrawn(const Sprite &sprite)
{
    sprite.lastDrawn.store(++store().draws, std::memory_order_relaxed);
    sprite.lastDrawnMs.store(nowMs(), std::memory_order_relaxed);
}

void dropIdleLocked(Store &s)
{
    const qint64 now = nowMs();
    if (s.idleLookedAtMs && now - *s.idleLookedAtMs < kIdleLookEveryMs)
        return;
    s.idleLookedAtMs = now;
    const QList<Key> keys = s.images.keys();
    for (const Key &key : keys) {
        const qint64 drawnMs
            = s.images.object(key)->sprite->lastDrawnMs.load(std::memory_order_relaxed);
        if (now - drawnMs >= PrescaledImages::kIdleMs)
            s.images.remove(key);
    }
}

std::shared_ptr<const Sprite> prescaled(const QImage &bitmap, QSize size, qreal dpr)
{
    const Key key { bitmap.cacheKey(), size, dpr };
    Store &s = store();
    {
        const QMutexLocker lock(&s.mutex);
        if (Copy *found = s.images.object(key)) {
            noteDrawn(*found->sprite);
            return found->sprite;
        }
    }
    auto scaled = resample(bitmap, size, dpr);
    noteDrawn(*scaled);
    const QMutexLocker lock(&s.mutex);
    if (s.drawnOnce.remove(key)) {
        dropIdleLocked(s);
        s.images.insert(key, new Copy { scaled }, scaled->image.sizeInBytes());
    } else {
        s.drawnOnce.insert(key, new bool(true));
    }
    return scaled;
}

} // namespace

bool PrescaledImages::draw(QPainter &painter, const QRectF &target, const QImage &bitmap)
{
    return drawWith(painter, painter.deviceTransform(), target, bitmap, nullptr);
}

bool PrescaledImages::drawPlaced(QPainter &painter, const QTransform &toDevice,
    const QRectF &target, const QImage &bitmap, Slot &slot)
{
    return drawWith(painter, toDevice, target, bitmap, &slot);
}

bool PrescaledImages::drawWith(
    QPainter &painter, const QTransform &t, const QRectF &target, const QImage &bitmap, Slot *slot)
{
    if (bitmap.isNull() || !painter.testRenderHint(QPainter::SmoothPixmapTransform))
        return false;
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return false;
    const QRectF device = t.mapRect(target);
    const QSize size(qRound(device.width()), qRound(device.height()));
    const qreal dpr = painter.device()->devicePixelRatioF();
    // Scaled to within half a pixel of its own size, the picture itself is
    // copied; drawn one to one, RowBands copies it.
    const bool ownSize = size == bitmap.size();
    const bool oneToOne = std::abs(device.width() - size.width()) <= RowBands::kOwnPixelsSlack
        && std::abs(device.height() - size.height()) <= RowBands::kOwnPixelsSlack;
    if (size.isEmpty() || qsizetype(size.width()) * size.height() * 4 > kLargestBytes
        || (ownSize && (oneToOne || bitmap.devicePixelRatio() != dpr)))
        return false;
    // Whole device pixels, the centre kept: at most half a pixel from where
    // the scaled drawing would put it.
    const QPointF origin(std::round(device.center().x() - size.width() / 2.0),
        std::round(device.center().y() - size.height() / 2.0));
    // One to one on whole pixels: smoothing has nothing to do, and without
    // it Qt takes its direct blend instead of fetching through a texture.
    const auto blit = [&](const QImage &image) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        RowBands::drawDeviceImage(painter, origin / dpr, image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    };
    if (ownSize) {
        blit(bitmap);
        return true;
    }
    // A copy's clear margins are left out where the painter lets its ink be blended alone.
    const auto sprite = slot ? slot->copy(bitmap, size, dpr) : prescaled(bitmap, size, dpr);
    if (!sprite->ink.blend(painter, origin.toPoint(), sprite->image))
        blit(sprite->image);
    return true;
}

// The slot's copy where it holds this size of this bitmap and the store still keeps it.
std::shared_ptr<const Sprite> PrescaledImages::Slot::copy(
    const QImage &bitmap, QSize at, qreal ratio)
{
    if (source == bitmap.cacheKey() && size == at && dpr == ratio) {
        if (auto kept = sprite.lock()) {
            noteDrawn(*kept);
            return kept;
        }
    }
    auto found = prescaled(bitmap, at, ratio);
    source = bitmap.cacheKey();
    size = at;
    dpr = ratio;
    sprite = found;
    return found;
}

quint64 PrescaledImages::drawMark()
{
    return store().draws.load(std::memory_order_relaxed);
}

void PrescaledImages::dropNotDrawnSince(quint64 mark)
{
    Store &s = store();
    const QMutexLocker lock(&s.mutex);
    const QList<Key> keys = s.images.keys();
    for (const Key &key : keys) {
        if (s.images.object(key)->sprite->lastDrawn.load(std::memory_order_relaxed) <= mark)
            s.images.remove(key);
    }
    s.drawnOnce.clear();
}

void PrescaledImages::setClock(Clock clock)
{
    store().clock.store(clock ? clock : steadyMs, std::memory_order_relaxed);
    const QMutexLocker lock(&store().mutex);
    store().idleLookedAtMs.reset();
}

qsizetype PrescaledImages::cachedCount()
{
    const QMutexLocker lock(&store().mutex);
    return store().images.count();
}

qsizetype PrescaledImages::cachedBytes()
{
    const QMutexLocker lock(&store().mutex);
    return store().images.totalCost();
}

void PrescaledImages::clear()
{
    const QMutexLocker lock(&store().mutex);
    store().images.clear();
    store().drawnOnce.clear();
}

} // namespace ui
