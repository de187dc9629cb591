#include "ShadowStamps.h"

#include "InkSpans.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <cmath>

namespace ui
{

namespace
{

// Glyph positions reach the rasteriser in 64ths of a pixel.
constexpr qreal kPositionSteps = 64;
// Pixels around a glyph's bounds that its antialiased edge may reach.
constexpr int kStampMargin = 3;
// Stamps kept per thread (a 16-point glyph at 2x is about 6 KB) before they
// are dropped together.
constexpr qsizetype kKeptStamps = 1024;

// A face by what it is, not by the font engine drawing it: a key keeps no
// engine alive (engines belong to a thread and to the application).
struct FaceKey {
    QString family;
    QString style;
    qreal pixelSize = 0;
    int weight = 0;
    int slant = 0;
    int hinting = 0;

    explicit FaceKey(const QRawFont &font)
        : family(font.familyName())
        , style(font.styleName())
        , pixelSize(font.pixelSize())
        , weight(font.weight())
        , slant(int(font.style()))
        , hinting(int(font.hintingPreference()))
    {
    }
    bool operator==(const FaceKey &) const = default;
};

size_t qHash(const FaceKey &face, size_t seed = 0)
{
    return qHashMulti(
        seed, face.family, face.style, face.pixelSize, face.weight, face.slant, face.hinting);
}

// A face's number on this thread, looked up once per run: a stamp's key then
// compares a number, not the face's names, for every glyph.
int faceNumber(const QRawFont &font)
{
    thread_local QHash<FaceKey, int> numbers;
    const FaceKey face(font);
    const auto found = numbers.constFind(face);
    return found != numbers.cend() ? *found : *numbers.insert(face, int(numbers.size()));
}

struct StampKey {
    int face = -1;
    quint32 glyph = 0;
    QRgb color = 0;
    int hints = 0;
    qreal scaleX = 1;
    qreal scaleY = 1;
    // Where each copy falls from the whole pixel the first one falls in, in
    // 64ths of a pixel.
    std::vector<QPoint> copies;

    bool operator==(const StampKey &) const = default;
};

size_t qHash(const StampKey &key, size_t seed = 0)
{
    seed = qHashMulti(seed, key.face, key.glyph, key.color, key.hints, key.scaleX, key.scaleY);
    for (const QPoint &at : key.copies)
        seed = qHashMulti(seed, at.x(), at.y());
    return seed;
}

struct Stamp {
    QImage picture; // null for a glyph without ink
    QPoint topLeft; // from the whole pixel the first copy falls in
};

QHash<StampKey, Stamp> &keptStamps()
{
    thread_local QHash<StampKey, Stamp> stamps;
    return stamps;
}

// A device position in 64ths of a pixel, as the rasteriser rounds it.
QPoint inPositionSteps(const QPointF &at)
{
    return QPoint(
        int(std::lround(at.x() * kPositionSteps)), int(std::lround(at.y() * kPositionSteps)));
}

int floorDiv(int value, int step)
{
    return value >= 0 ? value / step : -((-value + step - 1) / step);
}

// What a stamp is drawn from: one glyph of a run where it falls in the
// text, and the painter's transform and copies there.
struct StampSource {
    const QGlyphRun &run;
    qsizetype index = 0;
    const QTransform &device;
    QPoint pixel; // the whole pixel the first copy falls in
    const QPointF &offset;
    const std::vector<QPointF> &taps;
};

// Clear pixels leave what lies beneath as it is: a stamp keeps, and blends,
// only the rectangle its copies inked.
Stamp croppedToInk(Stamp stamp)
{
    const QRect ink = InkSpans(stamp.picture).bounds();
    if (ink.isEmpty())
        return {};
    if (ink == stamp.picture.rect())
        return stamp;
    return { stamp.picture.copy(ink), stamp.topLeft + ink.topLeft() };
}

// The glyph's copies drawn into a picture of their own, by the painter's own
// transform moved by whole pixels, so that each falls on the same fraction.
Stamp makeStamp(const StampKey &key, const StampSource &source)
{
    const QRectF ink = QTransform::fromScale(key.scaleX, key.scaleY)
                           .mapRect(source.run.rawFont().boundingRect(key.glyph));
    if (ink.isEmpty())
        return {};
    QRectF reach;
    for (const QPoint &at : key.copies)
        reach |= ink.translated(QPointF(at) / kPositionSteps);
    const QRect box
        = reach.toAlignedRect().adjusted(-kStampMargin, -kStampMargin, kStampMargin, kStampMargin);
    Stamp stamp { QImage(box.size(), QImage::Format_ARGB32_Premultiplied), box.topLeft() };
    stamp.picture.fill(Qt::transparent);
    QGlyphRun glyph = source.run;
    glyph.setGlyphIndexes({ key.glyph });
    glyph.setPositions({ source.run.positions().at(source.index) });
    QPainter painter(&stamp.picture);
    painter.setRenderHints(QPainter::RenderHints(key.hints));
    painter.setPen(QColor::fromRgba(key.color));
    const QPoint corner = source.pixel + box.topLeft();
    painter.setTransform(source.device * QTransform::fromTranslate(-corner.x(), -corner.y()));
    for (const QPointF &tap : source.taps)
        painter.drawGlyphRun(source.offset + tap, glyph);
    painter.end();
    return croppedToInk(std::move(stamp));
}

} // namespace

bool ShadowStamps::canStamp(const QPainter &painter)
{
    const QTransform &t = painter.deviceTransform();
    return t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0
        && painter.worldTransform() == t && painter.opacity() == 1.0
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        && painter.testRenderHint(QPainter::TextAntialiasing);
}

void ShadowStamps::draw(QPainter &painter, const QList<QGlyphRun> &runs, const QPointF &offset,
    const std::vector<QPointF> &taps, const QColor &color)
{
    if (taps.empty())
        return;
    const QTransform device = painter.deviceTransform();
    auto &stamps = keptStamps();
    StampKey key { .color = color.rgba(),
        .hints = int(painter.renderHints()),
        .scaleX = device.m11(),
        .scaleY = device.m22(),
        .copies = std::vector<QPoint>(taps.size()) };
    painter.save();
    painter.resetTransform();
    // Stamps land on whole pixels, where there is nothing to smooth; with the
    // hint on, the painter blends them line by line through its general path.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QGlyphRun &run : runs) {
        if (run.overline() || run.underline() || run.strikeOut()) {
            // Lines are drawn with the glyphs: such runs are drawn copy by copy.
            painter.setTransform(device);
            painter.setPen(color);
            for (const QPointF &tap : taps)
                painter.drawGlyphRun(offset + tap, run);
            painter.resetTransform();
            continue;
        }
        key.face = faceNumber(run.rawFont());
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QPoint first = inPositionSteps(device.map(positions[i] + offset + taps.front()));
            const QPoint pixel(
                floorDiv(first.x(), int(kPositionSteps)), floorDiv(first.y(), int(kPositionSteps)));
            key.glyph = glyphs[i];
            for (size_t k = 0; k < taps.size(); ++k)
                key.copies[k] = inPositionSteps(device.map(positions[i] + offset + taps[k]))
                    - pixel * int(kPositionSteps);
            auto found = stamps.constFind(key);
            if (found == stamps.cend()) {
                if (stamps.size() >= kKeptStamps)
                    stamps.clear();
                found = stamps.insert(key, makeStamp(key, { run, i, device, pixel, offset, taps }));
            }
            if (!found->picture.isNull())
                painter.drawImage(pixel + found->topLeft, found->picture);
        }
    }
    painter.restore();
}

qsizetype ShadowStamps::keptCount()
{
    return keptStamps().size();
}

} // namespace ui
