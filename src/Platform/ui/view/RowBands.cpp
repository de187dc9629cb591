#include "RowBands.h"

#include "MappedPixels.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>

namespace ui
{

namespace
{

// The spans Qt still blends on this thread in one call: a row of a plain
// drawing is one span, but an antialiased edge between pixels splits it into
// up to three (edge, inside, edge).
constexpr int kUnthreadedSpans = 95;
constexpr int kEdgedSpansPerRow = 3;

bool onWholePixel(qreal v)
{
    return std::abs(v - std::round(v)) < 1e-6;
}

bool near(qreal a, qreal b)
{
    // A resampling by a hair costs a whole scaled blend and changes nothing one sees.
    return std::abs(a - b) <= RowBands::kOwnPixelsSlack;
}

// Calls draw once per band of whole device rows across the device rectangle
// the drawing covers, or once when no band is needed.
template <class Draw> void inBands(QPainter &painter, const QRectF &deviceRect, Draw &&draw)
{
    const QTransform t = painter.transform();
    const qreal dpr = painter.device()->devicePixelRatioF();
    const qreal top = std::floor(deviceRect.top() * dpr);
    const qreal bottom = std::ceil(deviceRect.bottom() * dpr);
    const bool edged = painter.testRenderHint(QPainter::Antialiasing)
        && !(onWholePixel(deviceRect.left() * dpr) && onWholePixel(deviceRect.right() * dpr)
            && onWholePixel(deviceRect.top() * dpr) && onWholePixel(deviceRect.bottom() * dpr));
    const int unthreadedRows = edged ? kUnthreadedSpans / kEdgedSpansPerRow - 1 : kUnthreadedSpans;
    const int bandRows = std::min(RowBands::kRows, unthreadedRows);
    if (bottom - top <= unthreadedRows || t.type() > QTransform::TxScale || dpr <= 0) {
        draw();
        return;
    }
    const QRectF device(0, 0, painter.device()->width(), painter.device()->height());
    const qreal left = std::floor(std::max(deviceRect.left(), device.left()));
    const qreal right = std::ceil(std::min(deviceRect.right(), device.right()));
    for (qreal row = std::max(top, 0.0); row < bottom && row < device.bottom() * dpr;
         row += bandRows) {
        painter.save();
        painter.resetTransform(); // the clip in device units, whole rows
        painter.setClipRect(
            QRectF(left, row / dpr, right - left, bandRows / dpr), Qt::IntersectClip);
        painter.setTransform(t);
        draw();
        painter.restore();
    }
}

// Blits part of image (in its pixels) with its top left at a point, as one
// drawImage would. Where the painter lays the image's pixels one to one on
// whole pixels of the device, a tall part goes in bands of its own rows, each
// the same blit of fewer rows at its place: no band needs a clip or a saved
// painter state. Elsewhere (a resampled picture) the bands are clips of the
// one drawing.
void blitInBands(QPainter &painter, const QPointF &at, const QImage &image, const QRect &part)
{
    const qreal dpr = image.devicePixelRatio();
    const qreal deviceDpr = painter.device()->devicePixelRatioF();
    const QRectF device = painter.transform().mapRect(QRectF(at, QSizeF(part.size()) / dpr));
    const auto same = [](qreal a, qreal b) { return std::abs(a - b) < 1e-6; };
    const bool blit = painter.transform().type() <= QTransform::TxScale
        && same(device.width() * deviceDpr, part.width())
        && same(device.height() * deviceDpr, part.height())
        && onWholePixel(device.left() * deviceDpr) && onWholePixel(device.top() * deviceDpr);
    if (!blit) {
        inBands(painter, device, [&] { painter.drawImage(at, image, part); });
        return;
    }
    // Smoothing changes no pixel of such a blit, but with it Qt fetches the
    // picture through a texture instead of its direct blend, several times slower.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (int top = part.top(); top <= part.bottom(); top += kUnthreadedSpans) {
        const QRect band(
            part.left(), top, part.width(), std::min(kUnthreadedSpans, part.bottom() + 1 - top));
        painter.drawImage(at + QPointF(0, top - part.top()) / dpr, image, band);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

bool blendsOpaque(const QPainter &painter, const QColor &color)
{
    return color.alpha() == 255 && painter.opacity() >= 1
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

// Parts of a picture are whole cells of this many pixels square, at most
// kMostParts; a clear strip is worth a cut when it spares at least this many
// pixels' blend: each part costs a call and a clip of its own.
constexpr int kPartCell = 8;
constexpr int kMostParts = 12;
constexpr int kPartSparedPixels = 4096;
// A part's rows are split into bands where what they hold starts or ends
// this many cells apart (a short last line of text under a full one), up
// to kMostBandedParts parts in all.
constexpr int kBandStepCells = 8;
constexpr int kMostBandedParts = 32;
// Parts of a mask's coverage (rows of one span each) before it is drawn whole.
constexpr int kMostMaskParts = 16;

// Which cells of the picture hold a pixel that is not wholly clear.
class PartGrid
{
public:
    explicit PartGrid(const QImage &picture)
        : m_columns((picture.width() + kPartCell - 1) / kPartCell)
        , m_rows((picture.height() + kPartCell - 1) / kPartCell)
        , m_used(size_t(m_columns) * size_t(m_rows), false)
    {
        // The rows of a row of cells are or-ed together two pixels to a
        // word (a plain loop, no branch), then each cell's pixels of that
        // row: a picture just made is scanned once, and most of it is clear.
        // Premultiplied: clear is alpha 0.
        const int width = picture.width();
        const int height = picture.height();
        const int pairs = (width + 1) / 2;
        std::vector<quint64> merged(size_t(pairs), 0);
        for (int row = 0; row < m_rows; ++row) {
            std::fill(merged.begin(), merged.end(), 0);
            for (int y = row * kPartCell; y < std::min(height, (row + 1) * kPartCell); ++y) {
                const uchar *line = picture.constScanLine(y);
                quint64 *const into = merged.data();
                for (int pair = 0; pair < width / 2; ++pair) {
                    quint64 two;
                    std::memcpy(&two, line + 8 * size_t(pair), sizeof two);
                    into[pair] |= two;
                }
                if (width % 2) {
                    quint32 last;
                    std::memcpy(&last, line + 4 * size_t(width - 1), sizeof last);
                    into[pairs - 1] |= last;
                }
            }
            for (int column = 0; column < m_columns; ++column) {
                quint64 bits = 0;
                const int end = std::min(pairs, (column + 1) * kPartCell / 2);
                for (int pair = column * kPartCell / 2; pair < end; ++pair)
                    bits |= merged[size_t(pair)];
                // Either pixel's alpha: the top byte of each half.
                m_used[size_t(row) * size_t(m_columns) + size_t(column)]
                    = (bits & 0xff000000ff000000ULL) != 0;
            }
        }
    }

    QRect all() const { return QRect(0, 0, m_columns, m_rows); }

    // The smallest part of cells that holds every used cell of cells.
    QRect trimmed(const QRect &cells) const
    {
        int left = cells.right() + 1, right = cells.left() - 1;
        int top = cells.bottom() + 1, bottom = cells.top() - 1;
        for (int row = cells.top(); row <= cells.bottom(); ++row)
            for (int column = cells.left(); column <= cells.right(); ++column)
                if (used(column, row)) {
                    left = std::min(left, column);
                    right = std::max(right, column);
                    top = std::min(top, row);
                    bottom = std::max(bottom, row);
                }
        return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // The widest run of clear columns (vertical) or rows inside cells, as
    // its first and its length.
    std::pair<int, int> widestClearRun(const QRect &cells, bool columns) const
    {
        const int first = columns ? cells.left() : cells.top();
        const int last = columns ? cells.right() : cells.bottom();
        std::pair<int, int> widest { first, 0 };
        int runStart = first;
        for (int i = first; i <= last; ++i) {
            if (!clearLine(cells, columns, i)) {
                runStart = i + 1;
                continue;
            }
            if (i - runStart + 1 > widest.second)
                widest = { runStart, i - runStart + 1 };
        }
        return widest;
    }

private:
    bool used(int column, int row) const
    {
        return m_used[size_t(row) * size_t(m_columns) + size_t(column)];
    }
    bool clearLine(const QRect &cells, bool column, int index) const
    {
        const int from = column ? cells.top() : cells.left();
        const int to = column ? cells.bottom() : cells.right();
        for (int i = from; i <= to; ++i)
            if (column ? used(index, i) : used(i, index))
                return false;
        return true;
    }

    int m_columns;
    int m_rows;
    std::vector<quint8> m_used;
};

// Cuts trimmed cells along their widest clear strip while it spares enough,
// into pieces (in cells); cuts counts the cuts made.
void cutParts(const PartGrid &grid, const QRect &cells, std::vector<QRect> &pieces, int &cuts)
{
    const QRect part = grid.trimmed(cells);
    if (part.isEmpty())
        return;
    if (cuts < kMostParts - 1) {
        const auto columns = grid.widestClearRun(part, true);
        const auto rows = grid.widestClearRun(part, false);
        const int columnsSpare = columns.second * part.height();
        const int rowsSpare = rows.second * part.width();
        const int cellPixels = kPartCell * kPartCell;
        if (std::max(columnsSpare, rowsSpare) * cellPixels >= kPartSparedPixels) {
            ++cuts;
            if (columnsSpare >= rowsSpare) {
                cutParts(grid,
                    QRect(part.left(), part.top(), columns.first - part.left(), part.height()),
                    pieces, cuts);
                cutParts(grid,
                    QRect(QPoint(columns.first + columns.second, part.top()), part.bottomRight()),
                    pieces, cuts);
            } else {
                cutParts(grid,
                    QRect(part.left(), part.top(), part.width(), rows.first - part.top()), pieces,
                    cuts);
                cutParts(grid,
                    QRect(QPoint(part.left(), rows.first + rows.second), part.bottomRight()),
                    pieces, cuts);
            }
            return;
        }
    }
    pieces.push_back(part);
}

// One shape: its size and radius in the painter's units, the scale to device
// pixels (curves are flattened at the scale they are drawn at), and where it
// starts within its first pixel.
struct RoundedRectPicture {
    QSizeF size;
    qreal radius = 0;
    QSizeF scale;
    QPointF offset;
    QRgba64 color;
    qreal dpr = 1;
    QImage image;
};

QPainterPath roundedRectPicturePath(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

std::list<RoundedRectPicture> &keptRoundedRects()
{
    static std::list<RoundedRectPicture> kept; // the last used first
    return kept;
}

const QImage &roundedRectPicture(const RoundedRectPicture &shape)
{
    std::list<RoundedRectPicture> &kept = keptRoundedRects();
    const auto it = std::find_if(kept.begin(), kept.end(), [&](const RoundedRectPicture &p) {
        return p.size == shape.size && p.radius == shape.radius && p.scale == shape.scale
            && p.offset == shape.offset && p.color == shape.color && p.dpr == shape.dpr;
    });
    if (it != kept.end()) {
        kept.splice(kept.begin(), kept, it);
        return kept.front().image;
    }
    const QSizeF pixels(
        shape.size.width() * shape.scale.width(), shape.size.height() * shape.scale.height());
    QImage image = blankImage(QSize(int(std::ceil(shape.offset.x() + pixels.width())),
        int(std::ceil(shape.offset.y() + pixels.height()))));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(QTransform(
            shape.scale.width(), 0, 0, shape.scale.height(), shape.offset.x(), shape.offset.y()));
        painter.fillPath(roundedRectPicturePath(QRectF(QPointF(0, 0), shape.size), shape.radius),
            QColor::fromRgba64(shape.color));
    }
    image.setDevicePixelRatio(shape.dpr);
    kept.push_front(shape);
    kept.front().image = std::move(image);
    if (kept.size() > RowBands::kKeptRoundedRects)
        kept.pop_back();
    return kept.front().image;
}

// Splits a part (in cells) into bands of rows that hold alike, each trimmed
// to what it holds: a cut along a clear strip spares nothing where a long
// line of text stands over a short one. Neighbouring bands that spare too
// little apart to pay for a call of their own go together again.
void bandParts(const PartGrid &grid, const QRect &part, std::vector<QRect> &bands)
{
    const size_t first = bands.size();
    const auto area = [](const QRect &r) { return r.width() * r.height(); };
    const auto keep = [&](const QRect &band) {
        if (bands.size() > first) {
            const QRect merged = bands.back().united(band);
            const int spared = area(merged) - area(bands.back()) - area(band);
            if (spared * kPartCell * kPartCell < kPartSparedPixels) {
                bands.back() = merged;
                return;
            }
        }
        bands.push_back(band);
    };
    QRect band;
    for (int row = part.top(); row <= part.bottom(); ++row) {
        const QRect line = grid.trimmed(QRect(part.left(), row, part.width(), 1));
        if (line.isEmpty())
            continue; // clear rows go with the band around them
        const bool alike = !band.isNull() && std::abs(line.left() - band.left()) < kBandStepCells
            && std::abs(line.right() - band.right()) < kBandStepCells;
        if (band.isNull() || alike || int(bands.size()) + 1 >= kMostBandedParts) {
            band = band.isNull() ? line : band.united(line);
            continue;
        }
        keep(band);
        band = line;
    }
    if (!band.isNull())
        keep(band);
}

} // namespace

void RowBands::forgetRoundedRects()
{
    keptRoundedRects().clear();
}

void RowBands::fillRect(QPainter &painter, const QRectF &rect, const QColor &color)
{
    // An opaque fill is a plain memory fill, which Qt never threads.
    if (blendsOpaque(painter, color)) {
        painter.fillRect(rect, color);
        return;
    }
    inBands(painter, painter.transform().mapRect(rect), [&] { painter.fillRect(rect, color); });
}

void RowBands::drawImage(
    QPainter &painter, const QRectF &target, const QImage &image, const QRectF &source)
{
    const QRectF from = source.isEmpty() ? QRectF(image.rect()) : source;
    const QTransform t = painter.transform();
    const QRectF deviceRect = t.mapRect(target);
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QRectF pixels(deviceRect.topLeft() * dpr, deviceRect.size() * dpr);
    if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0 && dpr > 0
        && image.devicePixelRatio() == 1 && from == from.toRect()
        && near(pixels.width(), from.width()) && near(pixels.height(), from.height())
        && near(pixels.left(), std::round(pixels.left()))
        && near(pixels.top(), std::round(pixels.top()))) {
        const QPointF at(std::round(pixels.left()), std::round(pixels.top()));
        painter.save();
        painter.setTransform(QTransform::fromScale(1 / dpr, 1 / dpr)); // in device pixels
        blitInBands(painter, at, image, from.toRect());
        painter.restore();
        return;
    }
    inBands(painter, deviceRect, [&] { painter.drawImage(target, image, from); });
}

void RowBands::drawDeviceImage(
    QPainter &painter, const QPointF &devicePosition, const QImage &image)
{
    // The transform alone is put back: a whole saved state costs more than a small picture's blend.
    const QTransform transform = painter.transform();
    painter.resetTransform();
    blitInBands(painter, devicePosition, image, image.rect());
    painter.setTransform(transform);
}

void RowBands::drawDeviceImage(QPainter &painter, const QPointF &devicePosition,
    const QImage &image, const std::vector<QRect> &parts)
{
    const QTransform transform = painter.transform();
    painter.resetTransform();
    const qreal dpr = image.devicePixelRatio();
    for (const QRect &part : parts)
        blitInBands(painter, devicePosition + QPointF(part.topLeft()) / dpr, image, part);
    painter.setTransform(transform);
}

std::vector<QRect> RowBands::visibleParts(const QImage &picture)
{
    if (picture.isNull())
        return {};
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return { picture.rect() };
    const PartGrid grid(picture);
    std::vector<QRect> parts;
    int cuts = 0;
    cutParts(grid, grid.all(), parts, cuts);
    std::vector<QRect> cells = std::move(parts);
    parts.clear();
    for (const QRect &part : cells)
        bandParts(grid, part, parts);
    for (QRect &part : parts)
        part = QRect(part.x() * kPartCell, part.y() * kPartCell, part.width() * kPartCell,
            part.height() * kPartCell)
                   .intersected(picture.rect());
    return parts;
}

void RowBands::fillRoundedRect(
    QPainter &painter, const QRectF &rect, qreal radius, const QColor &color)
{
    const QTransform t = painter.transform();
    const qreal dpr = painter.device()->devicePixelRatioF();
    const QRectF mapped = t.mapRect(rect);
    const QRectF pixels(mapped.topLeft() * dpr, mapped.size() * dpr);
    // The picture stands for the fill only where its clear pixels change nothing.
    if (t.type() > QTransform::TxScale || dpr <= 0 || pixels.isEmpty()
        || pixels.width() * pixels.height() > kMostRoundedRectPixels
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver
        || !painter.testRenderHint(QPainter::Antialiasing)) {
        painter.fillPath(roundedRectPicturePath(rect, radius), color);
        return;
    }
    const QPointF at(std::floor(pixels.left()), std::floor(pixels.top()));
    // The opacity goes into the colour, as the engine takes it into a plain fill's.
    const qreal opacity = painter.opacity();
    QColor faded = color;
    faded.setAlphaF(color.alphaF() * opacity);
    painter.setOpacity(1);
    RowBands::drawDeviceImage(painter, at / dpr,
        roundedRectPicture({ .size = rect.size(),
            .radius = radius,
            .scale = QSizeF(std::abs(t.m11()) * dpr, std::abs(t.m22()) * dpr),
            .offset = pixels.topLeft() - at,
            .color = faded.rgba64(),
            .dpr = dpr }));
    painter.setOpacity(opacity);
}

std::vector<QRect> RowBands::partsNotOpaque(const QImage &coverage)
{
    if (coverage.format() != QImage::Format_ARGB32_Premultiplied)
        return { coverage.rect() };
    std::vector<QRect> parts;
    for (int y = 0; y < coverage.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(coverage.constScanLine(y));
        const auto *end = line + coverage.width();
        const auto notOpaque = [](quint32 p) { return p < 0xff000000; };
        const auto *first = std::find_if(line, end, notOpaque);
        if (first == end)
            continue;
        const auto last = std::find_if(
            std::make_reverse_iterator(end), std::make_reverse_iterator(first), notOpaque);
        const QRect span(int(first - line), y, int(last.base() - first), 1);
        QRect *previous = parts.empty() ? nullptr : &parts.back();
        if (previous && previous->bottom() == y - 1 && previous->left() == span.left()
            && previous->right() == span.right())
            previous->setBottom(y);
        else if (int(parts.size()) == kMostMaskParts)
            return { coverage.rect() };
        else
            parts.push_back(span);
    }
    return parts;
}

} // namespace ui
