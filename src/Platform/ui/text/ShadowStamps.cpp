#include "ShadowStamps.h"

#include "InkSpans.h"
#include "MappedPixels.h"

#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <tuple>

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

// What a stamp holds: the copies of a glyph; the copies with the glyph over
// them; or the glyph alone (opaque white, to find where it inks, or in its colour).
enum Holds { Copies, CopiesAndGlyph, GlyphInk };
constexpr QRgb kInkColor = 0xffffffff;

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
    // What the stamp holds; with the glyph, its colour and where it falls,
    // as the copies.
    int holds = 0; // a Holds
    QRgb glyphColor = 0;
    QPoint glyphAt;

    bool operator==(const StampKey &) const = default;
};

size_t qHash(const StampKey &key, size_t seed = 0)
{
    seed = qHashMulti(seed, key.face, key.glyph, key.color, key.hints, key.scaleX, key.scaleY);
    for (const QPoint &at : key.copies)
        seed = qHashMulti(seed, at.x(), at.y());
    if (key.holds != 0)
        seed = qHashMulti(seed, key.holds, key.glyphColor, key.glyphAt.x(), key.glyphAt.y());
    return seed;
}

struct Stamp;
// Shared, so that a stamp stays while a drawing holds it after the kept
// ones were dropped.
using StampPtr = std::shared_ptr<const Stamp>;

struct Stamp {
    QImage picture; // null for a glyph without ink
    QPoint topLeft; // from the whole pixel the first copy falls in
    InkSpans ink; // the picture's inked runs
    // Of copies with the glyph: where the glyph alone inks at the same
    // place, so that a glyph's two stamps are found by one lookup.
    StampPtr glyphInk;
};

QHash<StampKey, StampPtr> &keptStamps()
{
    thread_local QHash<StampKey, StampPtr> stamps;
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
    QPointF position; // the glyph's in the run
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
    if (ink != stamp.picture.rect())
        stamp = { stamp.picture.copy(ink), stamp.topLeft + ink.topLeft() };
    stamp.ink = InkSpans(stamp.picture);
    return stamp;
}

// The glyph's copies (and the glyph) drawn into a picture of their own, by
// the painter's own transform moved by whole pixels, so that each falls on
// the same fraction.
Stamp makeStamp(const StampKey &key, const StampSource &source)
{
    const QRectF ink = QTransform::fromScale(key.scaleX, key.scaleY)
                           .mapRect(source.run.rawFont().boundingRect(key.glyph));
    if (ink.isEmpty())
        return {};
    QRectF reach;
    for (const QPoint &at : key.copies)
        reach |= ink.translated(QPointF(at) / kPositionSteps);
    if (key.holds != Copies)
        reach |= ink.translated(QPointF(key.glyphAt) / kPositionSteps);
    const QRect box
        = reach.toAlignedRect().adjusted(-kStampMargin, -kStampMargin, kStampMargin, kStampMargin);
    Stamp stamp { blankImage(box.size()), box.topLeft(), {} };
    QGlyphRun glyph = source.run;
    glyph.setGlyphIndexes({ key.glyph });
    glyph.setPositions({ source.position });
    QPainter painter(&stamp.picture);
    painter.setRenderHints(QPainter::RenderHints(key.hints));
    painter.setPen(QColor::fromRgba(key.color));
    const QPoint corner = source.pixel + box.topLeft();
    painter.setTransform(source.device * QTransform::fromTranslate(-corner.x(), -corner.y()));
    if (key.holds != GlyphInk)
        for (const QPointF &tap : source.taps)
            painter.drawGlyphRun(source.offset + tap, glyph);
    if (key.holds != Copies) {
        painter.setPen(QColor::fromRgba(key.glyphColor));
        painter.drawGlyphRun(QPointF(), glyph);
    }
    painter.end();
    return croppedToInk(std::move(stamp));
}

// A kept stamp at its place in the device, from its top left pixel.
struct PlacedStamp {
    StampPtr stamp;
    QPoint at;

    bool hasInk() const { return !stamp->picture.isNull(); }
    QRect box() const { return QRect(at, stamp->picture.size()); }
};

// Finds (or makes) the stamps of glyphs of one painter's drawing.
class Stamper
{
public:
    Stamper(const QPainter &painter, const QPointF &offset, const std::vector<QPointF> &taps,
        const QColor &color)
        : m_device(painter.deviceTransform())
        , m_offset(offset)
        , m_taps(taps)
        , m_key { .color = color.rgba(),
            .hints = int(painter.renderHints()),
            .scaleX = m_device.m11(),
            .scaleY = m_device.m22(),
            .copies = std::vector<QPoint>(taps.size()) }
    {
    }
    const QTransform &device() const { return m_device; }

    // Places the glyph the next stamps are of.
    void locate(quint32 glyph, const QPointF &position)
    {
        const QPoint first = inPositionSteps(m_device.map(position + m_offset + m_taps.front()));
        m_pixel = QPoint(
            floorDiv(first.x(), int(kPositionSteps)), floorDiv(first.y(), int(kPositionSteps)));
        m_position = position;
        m_key.glyph = glyph;
        for (size_t k = 0; k < m_taps.size(); ++k)
            m_key.copies[k] = inPositionSteps(m_device.map(position + m_offset + m_taps[k]))
                - m_pixel * int(kPositionSteps);
        m_glyphAt = inPositionSteps(m_device.map(position)) - m_pixel * int(kPositionSteps);
    }
    // The located glyph's stamp: its copies, with the glyph over them in
    // glyphColor, or the glyph alone in glyphColor.
    PlacedStamp stamp(const QGlyphRun &run, Holds holds = Copies, QRgb glyphColor = kInkColor)
    {
        return placed(find(run, holds, glyphColor));
    }
    // The located glyph's copies with the glyph over them in glyphColor, and
    // the glyph alone (where it inks).
    std::pair<PlacedStamp, PlacedStamp> stampWithInk(const QGlyphRun &run, QRgb glyphColor)
    {
        const StampPtr whole = find(run, CopiesAndGlyph, glyphColor);
        return { placed(whole), placed(whole->glyphInk) };
    }
    // Looks glyphs of run up from now on.
    void startRun(const QGlyphRun &run) { m_key.face = faceNumber(run.rawFont()); }

private:
    PlacedStamp placed(const StampPtr &stamp) const { return { stamp, m_pixel + stamp->topLeft }; }
    // The kept stamp of the located glyph, made on its first use.
    StampPtr find(const QGlyphRun &run, Holds holds, QRgb glyphColor)
    {
        m_key.holds = holds;
        m_key.glyphColor = holds == Copies ? 0 : glyphColor;
        m_key.glyphAt = holds == Copies ? QPoint() : m_glyphAt;
        auto &stamps = keptStamps();
        const auto found = stamps.constFind(m_key);
        if (found != stamps.cend())
            return *found;
        const StampKey key = m_key; // the glyph's own lookup below changes m_key
        Stamp made = makeStamp(key, { run, m_position, m_device, m_pixel, m_offset, m_taps });
        if (holds == CopiesAndGlyph)
            made.glyphInk = find(run, GlyphInk, kInkColor);
        if (stamps.size() >= kKeptStamps)
            stamps.clear();
        return *stamps.insert(key, std::make_shared<const Stamp>(std::move(made)));
    }

    QTransform m_device;
    const QPointF &m_offset;
    const std::vector<QPointF> &m_taps;
    StampKey m_key;
    QPoint m_pixel;
    QPointF m_position;
    QPoint m_glyphAt;
};

// The picture stamps of a drawing go onto, and the rectangle of it that
// clips them when that is known in whole pixels.
struct StampTarget {
    QImage *picture = nullptr;
    std::optional<QRect> clip;
};

// Blended by its row runs where the clip is known, as drawImage would.
void blendStamp(QPainter &painter, const StampTarget &target, const PlacedStamp &placed)
{
    if (!placed.hasInk())
        return;
    if (!target.clip
        || !placed.stamp->ink.blendInto(
            *target.picture, *target.clip, placed.at, placed.stamp->picture))
        painter.drawImage(placed.at, placed.stamp->picture);
}

// Blended by its row runs where the painter allows, as drawImage would.
void blendStamp(QPainter &painter, const PlacedStamp &placed)
{
    if (!placed.hasInk())
        return;
    if (!placed.stamp->ink.blend(painter, placed.at, placed.stamp->picture))
        painter.drawImage(placed.at, placed.stamp->picture);
}

bool hasLines(const QGlyphRun &run)
{
    return run.overline() || run.underline() || run.strikeOut();
}

// A glyph of a coloured run where drawWithGlyphs() draws it.
struct PlacedGlyph {
    const ShadowStamps::ColoredGlyphs *run = nullptr;
    quint32 glyph = 0;
    QPointF position;
    PlacedStamp whole; // its copies and itself
    PlacedStamp ink; // where the glyph alone inks
    bool alone = true; // no other glyph's drawing falls on its ink out of order
    // The boxes of the glyph's ink and of its whole stamp (empty without ink).
    QRect inkBox;
    QRect wholeBox;
};

bool meet(const PlacedStamp &a, const PlacedStamp &b)
{
    return a.hasInk() && b.hasInk() && a.box().intersects(b.box())
        && a.stamp->ink.meets(a.at, b.stamp->ink, b.at);
}

// In the order shadows then glyphs, a glyph's ink lies over every copy and
// over the glyphs before it. Blended with its copies in the order of the
// glyphs, it is so where no later glyph's copy falls on it, and where an
// earlier glyph's ink falls on it, after that glyph is drawn (whose ink then
// lies beneath; the glyphs not blended with their copies come last). Where
// copies alone meet, they keep their order.
void markMeetingGlyphs(std::vector<PlacedGlyph> &glyphs)
{
    for (PlacedGlyph &g : glyphs) {
        g.inkBox = g.ink.hasInk() ? g.ink.box() : QRect();
        g.wholeBox = g.whole.hasInk() ? g.whole.box() : QRect();
    }
    for (size_t i = 0; i < glyphs.size(); ++i) {
        PlacedGlyph &a = glyphs[i];
        if (a.inkBox.isEmpty())
            continue;
        for (size_t j = i + 1; j < glyphs.size(); ++j) {
            PlacedGlyph &b = glyphs[j];
            if (!a.inkBox.intersects(b.wholeBox))
                continue;
            // Its whole stamp holds the copies (and its ink, which meets
            // another's ink rarely).
            if (a.alone && meet(a.ink, b.whole))
                a.alone = false;
            if (b.alone && meet(a.ink, b.ink))
                b.alone = false;
        }
    }
}

// Whether a device path is a rectangle of the axes: the raster engine keeps
// such a clip as a rectangle of whole pixels, which cuts a picture's pixels
// without touching the ones it lets through.
bool isUprightRectangle(const QPainterPath &path)
{
    const QPolygonF corners = path.toFillPolygon();
    if (corners.size() < 4 || corners.size() > 5)
        return false;
    const QRectF box = corners.boundingRect();
    for (qsizetype i = 0; i < corners.size(); ++i) {
        const QPointF &p = corners[i];
        const QPointF &next = corners[(i + 1) % corners.size()];
        if ((p.x() != box.left() && p.x() != box.right())
            || (p.y() != box.top() && p.y() != box.bottom())
            || (p.x() != next.x() && p.y() != next.y()))
            return false;
    }
    return true;
}

// The premultiplied raster picture a painter draws on, where nothing but a
// rectangle clips it: there a stamp's pixels over clear ones are the stamp's.
// The clip is known where it lies on whole pixels.
StampTarget stampTarget(QPainter &painter)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return {};
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return {};
    auto *picture = static_cast<QImage *>(device);
    if (picture->format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    StampTarget target { picture, picture->rect() };
    if (!engine->systemClip().isEmpty())
        target.clip.reset();
    if (!painter.hasClipping())
        return target;
    const QPainterPath clip = painter.deviceTransform().map(painter.clipPath());
    if (!isUprightRectangle(clip))
        return {};
    const QRectF box = clip.boundingRect();
    const QRect pixels(QPoint(int(std::lround(box.left())), int(std::lround(box.top()))),
        QPoint(int(std::lround(box.right())) - 1, int(std::lround(box.bottom())) - 1));
    const bool whole = QRectF(pixels.topLeft(), QSizeF(pixels.size())) == box;
    if (whole && target.clip)
        target.clip = pixels & *target.clip;
    else
        target.clip.reset();
    return target;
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
    Stamper stamper(painter, offset, taps, color);
    const QTransform &device = stamper.device();
    painter.save();
    painter.resetTransform();
    // Stamps land on whole pixels, where there is nothing to smooth; with the
    // hint on, the painter blends them line by line through its general path.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QGlyphRun &run : runs) {
        if (hasLines(run)) {
            // Lines are drawn with the glyphs: such runs are drawn copy by copy.
            painter.setTransform(device);
            painter.setPen(color);
            for (const QPointF &tap : taps)
                painter.drawGlyphRun(offset + tap, run);
            painter.resetTransform();
            continue;
        }
        stamper.startRun(run);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            stamper.locate(glyphs[i], positions[i]);
            blendStamp(painter, stamper.stamp(run));
        }
    }
    painter.restore();
}

bool ShadowStamps::drawWithGlyphs(QPainter &painter, const std::vector<ColoredGlyphs> &runs,
    const QPointF &offset, const std::vector<QPointF> &taps, const QColor &color)
{
    const StampTarget target = canStamp(painter) ? stampTarget(painter) : StampTarget();
    if (!target.picture)
        return false;
    const bool stamped = !taps.empty()
        && std::none_of(
            runs.begin(), runs.end(), [](const ColoredGlyphs &c) { return hasLines(c.run); });
    if (!stamped) {
        QList<QGlyphRun> plain;
        for (const ColoredGlyphs &c : runs)
            plain.append(c.run);
        draw(painter, plain, offset, taps, color);
        for (const ColoredGlyphs &c : runs) {
            painter.save();
            painter.setPen(c.color);
            painter.drawGlyphRun(QPointF(), c.run);
            painter.restore();
        }
        return true;
    }
    Stamper stamper(painter, offset, taps, color);
    const QTransform device = stamper.device();
    std::vector<PlacedGlyph> glyphs;
    for (const ColoredGlyphs &c : runs) {
        stamper.startRun(c.run);
        const QList<quint32> indexes = c.run.glyphIndexes();
        const QList<QPointF> positions = c.run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            PlacedGlyph &g = glyphs.emplace_back(PlacedGlyph { &c, indexes[i], positions[i] });
            stamper.locate(g.glyph, g.position);
            std::tie(g.whole, g.ink) = stamper.stampWithInk(c.run, c.color.rgba());
        }
    }
    markMeetingGlyphs(glyphs);
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Stamps of a glyph looked up again, its run's face found once per run.
    const ColoredGlyphs *started = runs.empty() ? nullptr : &runs.back();
    const auto locate = [&](const PlacedGlyph &g) {
        if (g.run != started) {
            stamper.startRun(g.run->run);
            started = g.run;
        }
        stamper.locate(g.glyph, g.position);
    };
    for (PlacedGlyph &g : glyphs) {
        if (!g.whole.hasInk())
            continue;
        const Stamp &whole = *g.whole.stamp;
        // Onto clear pixels, a stamp's pixels are copied.
        if (g.alone && target.clip && whole.ink.isClearIn(*target.picture, g.whole.at)
            && whole.ink.copyInto(*target.picture, *target.clip, g.whole.at, whole.picture))
            continue;
        // Where the glyph inks, nothing may lie beneath yet but its copies.
        g.alone
            = g.alone && (!g.ink.hasInk() || g.ink.stamp->ink.isClearIn(*target.picture, g.ink.at));
        if (g.alone) {
            blendStamp(painter, target, g.whole);
            continue;
        }
        locate(g);
        blendStamp(painter, target, stamper.stamp(g.run->run));
    }
    // The glyphs not blended with their copies, over every copy, in order.
    // Onto pixels none of which is opaque, the engine blends a glyph as its
    // stamp in its colour blends (onto opaque ones, by a rule of its own):
    // there, within a clip known in whole pixels, the stamp is blended. From
    // the first glyph that is not so, the engine draws the rest, in order.
    std::vector<const PlacedGlyph *> byEngine;
    for (const PlacedGlyph &g : glyphs) {
        if (g.alone || !g.ink.hasInk())
            continue;
        if (!byEngine.empty() || !target.clip
            || !g.ink.stamp->ink.isTranslucentIn(*target.picture, g.ink.at)) {
            byEngine.push_back(&g);
            continue;
        }
        locate(g);
        blendStamp(painter, target, stamper.stamp(g.run->run, GlyphInk, g.run->color.rgba()));
    }
    painter.setTransform(device);
    for (auto first = byEngine.begin(); first != byEngine.end();) {
        const auto end = std::find_if(
            first, byEngine.end(), [&](const PlacedGlyph *g) { return g->run != (*first)->run; });
        QList<quint32> indexes;
        QList<QPointF> positions;
        for (auto g = first; g != end; ++g) {
            indexes.append((*g)->glyph);
            positions.append((*g)->position);
        }
        QGlyphRun left = (*first)->run->run;
        left.setGlyphIndexes(indexes);
        left.setPositions(positions);
        painter.setPen((*first)->run->color);
        painter.drawGlyphRun(QPointF(), left);
        first = end;
    }
    painter.restore();
    return true;
}

qsizetype ShadowStamps::keptCount()
{
    return keptStamps().size();
}

} // namespace ui
