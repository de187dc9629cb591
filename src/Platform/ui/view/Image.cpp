#include "Image.h"

#include "ImageResource.h"
#include "PrescaledImages.h"
#include "RowBands.h"

#include <QCache>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <vector>

namespace ui
{

namespace
{

// Bitmaps whose opacity is remembered (the last looked at).
constexpr int kOpaqueBitmapsKnown = 1024;
// The threads reading ahead go once their pictures are read.
constexpr int kSpareTimeThreadIdleMs = 1000;

QString &resourceDir()
{
    static QString dir = [] {
        const QByteArray fromEnv = qgetenv("LQ_RESOURCES_DIR");
        return QString::fromLocal8Bit(fromEnv.isEmpty() ? QByteArray(LQ_RESOURCES_DIR) : fromEnv);
    }();
    return dir;
}

// Named pictures stay while anything else holds them; of those only the
// cache holds, the most recently asked for stay up to kUnheldNamedBytes.
struct NamedEntry {
    Image image;
    quint64 lastAsked = 0;
};
// A named picture being read ahead. named() never waits for it: a reading
// not done yet (held back, or under way) is left, and named() reads itself.
struct AheadRead {
    ImageResource resource;
    std::atomic<bool> taken = false;
    std::promise<Image> done;
    std::shared_future<Image> image = done.get_future().share();

    Image take()
    {
        taken = true;
        if (image.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            return image.get();
        return resource.read();
    }
};

// Threads at Qt's idle priority (where the system has one), so that a busy
// machine reads pictures when they are asked for, as without reading them
// ahead, rather than twice at once.
struct SpareTimePool : QThreadPool {
    SpareTimePool()
    {
        setThreadPriority(QThread::IdlePriority);
        setExpiryTimeout(kSpareTimeThreadIdleMs);
        // Stopped with the application, before the program's globals go: a
        // read begun while they go finds the picture reader's own gone.
        qAddPostRoutine(stop);
    }
    ~SpareTimePool() { clear(); }
    // Pictures not begun are not read; those being read are waited for.
    static void stop()
    {
        QThreadPool &pool = Image::spareTimePool();
        pool.clear();
        pool.waitForDone();
    }
};

struct NamedCache {
    QHash<QString, NamedEntry> entries;
    QHash<QString, std::shared_ptr<AheadRead>> readingAhead;
    quint64 clock = 0;
};

NamedCache &namedCache()
{
    static NamedCache cache;
    return cache;
}

void trimNamedCache(NamedCache &cache, qsizetype unheldBytes = Image::kUnheldNamedBytes)
{
    std::vector<std::pair<quint64, QString>> unheld;
    for (auto it = cache.entries.cbegin(); it != cache.entries.cend(); ++it) {
        if (it->image.bitmap().isDetached())
            unheld.emplace_back(it->lastAsked, it.key());
    }
    std::sort(unheld.begin(), unheld.end(), std::greater<>()); // the latest first
    qsizetype kept = 0;
    for (const auto &[asked, name] : unheld) {
        kept += cache.entries.value(name).image.bitmap().sizeInBytes();
        if (kept > unheldBytes)
            cache.entries.remove(name);
    }
}

bool swapsSides(Image::Orientation o)
{
    using O = Image::Orientation;
    return o == O::Left || o == O::Right || o == O::LeftMirrored || o == O::RightMirrored;
}

} // namespace

ImageResource ImageResource::find(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1String("..")) || name.startsWith(QLatin1Char('/')))
        return {};
    const QDir dir(resourceDir() + QStringLiteral("/images"));
    const struct {
        const char *suffix;
        qreal scale;
    } candidates[]
        = { { "@2x.png", 2 }, { "@3x.png", 3 }, { ".png", 1 }, { ".jpg", 1 }, { "@2x.jpg", 2 } };
    for (const auto &c : candidates) {
        const QString path = dir.filePath(name + QLatin1String(c.suffix));
        if (QFileInfo::exists(path))
            return { path, c.scale };
    }
    return {};
}

Image ImageResource::read() const
{
    if (path.isEmpty())
        return {};
    // Read as its name says: guessing from the content first loads every
    // image plugin to ask it. Content that is not what its name says is
    // still read by guessing.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage bitmap = reader.read();
    if (bitmap.isNull())
        bitmap = QImage(path);
    if (bitmap.isNull())
        return {};
    // Converted in place: a second full-size copy costs as much as the decoding.
    return Image(std::move(bitmap).convertToFormat(QImage::Format_ARGB32_Premultiplied), scale);
}

Image::Image(QImage bitmap, qreal scale, Orientation orientation)
    : m_bitmap(std::move(bitmap))
    , m_scale(scale > 0 ? scale : 1.0)
    , m_orientation(orientation)
{
}

Image Image::named(const QString &name)
{
    NamedCache &cache = namedCache();
    if (const auto it = cache.entries.find(name); it != cache.entries.end()) {
        it->lastAsked = ++cache.clock;
        return it->image;
    }
    const auto ahead = cache.readingAhead.find(name);
    const Image image
        = ahead != cache.readingAhead.end() ? (*ahead)->take() : ImageResource::find(name).read();
    if (ahead != cache.readingAhead.end())
        cache.readingAhead.erase(ahead);
    if (!image.isNull()) {
        trimNamedCache(cache);
        cache.entries.insert(name, { image, ++cache.clock });
    }
    return image;
}

bool Image::exists(const QString &name)
{
    const NamedCache &cache = namedCache();
    return cache.entries.contains(name) || cache.readingAhead.contains(name)
        || !ImageResource::find(name).path.isEmpty();
}

void Image::dropUnheldNamed()
{
    trimNamedCache(namedCache(), 0);
}

QThreadPool &Image::spareTimePool()
{
    static SpareTimePool pool;
    return pool;
}

void Image::readAhead(const QStringList &names, QThreadPool &pool)
{
    NamedCache &cache = namedCache();
    for (const QString &name : names) {
        if (cache.entries.contains(name) || cache.readingAhead.contains(name))
            continue;
        auto ahead = std::make_shared<AheadRead>();
        ahead->resource = ImageResource::find(name);
        if (ahead->resource.path.isEmpty())
            continue;
        cache.readingAhead.insert(name, ahead);
        pool.start([ahead] {
            if (!ahead->taken)
                ahead->done.set_value(ahead->resource.read());
        });
    }
}

QString Image::resourceDirectory()
{
    return resourceDir();
}

void Image::setResourceDirectory(const QString &path)
{
    resourceDir() = path;
    namedCache().entries.clear();
    namedCache().readingAhead.clear();
}

QSizeF Image::size() const
{
    const QSizeF pixels = m_bitmap.size();
    const QSizeF points = pixels / m_scale;
    return swapsSides(m_orientation) ? points.transposed() : points;
}

QImage Image::uprightBitmap() const
{
    using O = Orientation;
    if (m_orientation == O::Up || m_bitmap.isNull())
        return m_bitmap;
    QTransform t;
    bool mirror = false;
    switch (m_orientation) {
    case O::Down:
        t.rotate(180);
        break;
    case O::Left:
        t.rotate(-90);
        break;
    case O::Right:
        t.rotate(90);
        break;
    case O::UpMirrored:
        mirror = true;
        break;
    case O::DownMirrored:
        t.rotate(180);
        mirror = true;
        break;
    case O::LeftMirrored:
        t.rotate(-90);
        mirror = true;
        break;
    case O::RightMirrored:
        t.rotate(90);
        mirror = true;
        break;
    case O::Up:
        break;
    }
    QImage upright = mirror ? m_bitmap.mirrored(true, false) : m_bitmap;
    return upright.transformed(t);
}

Image Image::resizableImage(const EdgeInsets &capInsets) const
{
    Image copy = *this;
    copy.m_capInsets = capInsets;
    return copy;
}

Image Image::stretchableImage(int leftCapWidth, int topCapHeight) const
{
    // The old form: the right and bottom caps are what is left after one
    // stretchable point.
    const QSizeF s = size();
    EdgeInsets caps { qreal(topCapHeight), qreal(leftCapWidth),
        topCapHeight > 0 ? std::max(0.0, s.height() - topCapHeight - 1) : 0,
        leftCapWidth > 0 ? std::max(0.0, s.width() - leftCapWidth - 1) : 0 };
    return resizableImage(caps);
}

Image Image::withRenderingMode(RenderingMode mode) const
{
    Image copy = *this;
    copy.m_renderingMode = mode;
    return copy;
}

bool Image::operator==(const Image &other) const
{
    return m_bitmap.cacheKey() == other.m_bitmap.cacheKey() && m_scale == other.m_scale
        && m_orientation == other.m_orientation && m_capInsets == other.m_capInsets
        && m_renderingMode == other.m_renderingMode;
}

bool Image::isOpaque() const
{
    if (m_bitmap.isNull())
        return false;
    if (!m_bitmap.hasAlphaChannel())
        return true;
    const QImage::Format format = m_bitmap.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32)
        return false; // not worth looking through
    // Pictures may be drawn off the main thread (chat lines on a worker).
    static QMutex mutex;
    static QCache<qint64, bool> known(kOpaqueBitmapsKnown);
    const qint64 key = m_bitmap.cacheKey();
    {
        const QMutexLocker lock(&mutex);
        if (const bool *opaque = known.object(key))
            return *opaque;
    }
    bool opaque = true;
    for (int y = 0; y < m_bitmap.height() && opaque; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(m_bitmap.constScanLine(y));
        opaque = std::all_of(row, row + m_bitmap.width(), [](QRgb p) { return qAlpha(p) == 255; });
    }
    const QMutexLocker lock(&mutex);
    known.insert(key, new bool(opaque));
    return opaque;
}

void Image::draw(QPainter &painter, const QRectF &rect, const QColor &tint) const
{
    if (isNull() || rect.isEmpty())
        return;
    if (drawsPrescaled(tint) && PrescaledImages::draw(painter, rect, m_bitmap))
        return;
    drawBitmap(painter, rect, paintedBitmap(tint));
}

void Image::drawClipped(
    QPainter &painter, const QRectF &rect, const QRectF &clip, const QColor &tint) const
{
    const QRectF shown = rect.intersected(clip);
    if (isNull() || shown.isEmpty())
        return;
    if (shown == rect || isResizable() || m_orientation != Orientation::Up) {
        draw(painter, rect, tint);
        return;
    }
    if (drawsPrescaled(tint) && PrescaledImages::draw(painter, rect, m_bitmap))
        return;
    const qreal toPixelsX = m_bitmap.width() / rect.width();
    const qreal toPixelsY = m_bitmap.height() / rect.height();
    const QRectF source((shown.left() - rect.left()) * toPixelsX,
        (shown.top() - rect.top()) * toPixelsY, shown.width() * toPixelsX,
        shown.height() * toPixelsY);
    RowBands::drawImage(painter, shown, paintedBitmap(tint), source);
}

// The upright bitmap, filled with the tint where it is a template.
QImage Image::paintedBitmap(const QColor &tint) const
{
    QImage bitmap = uprightBitmap();
    if (m_renderingMode == RenderingMode::Template && tint.isValid()) {
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter tinter(&bitmap);
        tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinter.fillRect(bitmap.rect(), tint);
    }
    return bitmap;
}

bool Image::drawPlaced(QPainter &painter, const QTransform &toDevice, const QRectF &rect,
    PrescaledImages::Slot &slot, const QColor &tint) const
{
    if (isNull() || rect.isEmpty())
        return true;
    return drawsPrescaled(tint)
        && PrescaledImages::drawPlaced(painter, toDevice, rect, m_bitmap, slot);
}

// Only the bitmap itself keeps its identity from one frame to the next; a
// tinted or turned copy is made anew on every draw.
bool Image::drawsPrescaled(const QColor &tint) const
{
    const bool tinted = m_renderingMode == RenderingMode::Template && tint.isValid();
    return !tinted && m_orientation == Orientation::Up && !isResizable();
}

// Nine slices: corners kept, edges stretched along one side, middle both.
void Image::drawBitmap(QPainter &painter, const QRectF &rect, const QImage &bitmap) const
{
    if (!isResizable()) {
        RowBands::drawImage(painter, rect, bitmap);
        return;
    }
    const qreal s = m_scale;
    const EdgeInsets &c = m_capInsets;
    const qreal srcX[4] = { 0, c.left * s, bitmap.width() - c.right * s, qreal(bitmap.width()) };
    const qreal srcY[4] = { 0, c.top * s, bitmap.height() - c.bottom * s, qreal(bitmap.height()) };
    // When the target is smaller than the caps, the caps shrink in proportion.
    const qreal fx = std::min(1.0, rect.width() / std::max(1e-9, c.left + c.right));
    const qreal fy = std::min(1.0, rect.height() / std::max(1e-9, c.top + c.bottom));
    const qreal dstX[4]
        = { rect.left(), rect.left() + c.left * fx, rect.right() - c.right * fx, rect.right() };
    const qreal dstY[4]
        = { rect.top(), rect.top() + c.top * fy, rect.bottom() - c.bottom * fy, rect.bottom() };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF src(QPointF(srcX[col], srcY[row]), QPointF(srcX[col + 1], srcY[row + 1]));
            const QRectF dst(QPointF(dstX[col], dstY[row]), QPointF(dstX[col + 1], dstY[row + 1]));
            if (src.width() > 0 && src.height() > 0 && dst.width() > 0 && dst.height() > 0)
                RowBands::drawImage(painter, dst, bitmap, src);
        }
    }
}

} // namespace ui
