/*
 * Simulates particles and paints them. The display link's frame callback measures the time since
 * the last frame and hands it to step(), which cuts it into short advances, asks for a redraw and
 * drops the subscription once nothing is alive or due. Each advance moves and ages the living
 * particles, removes the expired ones and then spawns new ones from the fractions owed to each
 * cell. Drawing takes turned and scaled sprites from a cache shared by the emitters when the
 * painter is upright, and transforms each image otherwise.
 */
#include "EmitterLayer.h"

#include "MappedPixels.h"

#include <QCache>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui
{

namespace
{
constexpr qreal kMaxStepSec = 1.0 / 30; // longer gaps are simulated in steps
constexpr qreal kMaxCatchUpSec = 10; // after a long stall the rest is skipped
constexpr qreal kDegreesPerRadian = 180.0 / M_PI;
constexpr int kAngleSteps = 128; // a turn in steps under 3 degrees
constexpr qreal kScaleSteps = 32; // sizes in steps of 1/32 of the device scale
// Sprites are shared by every emitter that draws the same picture; the
// least recently drawn go past this many bytes.
constexpr qsizetype kSpriteBudgetBytes = 8 << 20;

struct SpriteKey {
    qint64 picture = 0; // QImage::cacheKey: never reused for other pixels
    int angleStep = 0;
    int scaleStep = 0;
    qint64 dprQuarters = 0;
    bool operator==(const SpriteKey &) const = default;
};

size_t qHash(const SpriteKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.picture, key.angleStep, key.scaleStep, key.dprQuarters);
}

QImage tinted(const QImage &image, const QColor &color)
{
    if (image.isNull() || color == QColor(Qt::white))
        return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    // The colour's alpha is left out here because spawn() uses it as the particle's starting
    // alpha.
    painter.fillRect(out.rect(), QColor(color.red(), color.green(), color.blue()));
    // Multiplying by an opaque colour also fills the image's clear areas; this cuts the result
    // back to the image's own alpha.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, image);
    return out;
}
} // namespace

EmitterLayer::EmitterLayer(const QRectF &frame)
    : View(frame)
{
}

EmitterLayer::~EmitterLayer() = default;

void EmitterLayer::setRenderMode(RenderMode mode)
{
    m_renderMode = mode;
    setNeedsDisplay();
}

void EmitterLayer::setBirthRate(qreal rate)
{
    m_birthRate = std::max<qreal>(0, rate);
    updateRunning();
}

void EmitterLayer::setCells(std::vector<EmitterCell> cells)
{
    m_cells = std::move(cells);
    m_cellImages.clear();
    for (const EmitterCell &cell : m_cells)
        m_cellImages.push_back(tinted(cell.contents, cell.color));
    m_births.assign(m_cells.size(), 0);
    // Particles refer to cells by index. Those whose index still exists live on and are drawn with
    // the new cell's image; the others would read past the end of the list.
    std::erase_if(m_particles, [this](const Particle &p) { return p.cell >= int(m_cells.size()); });
    updateRunning();
}

void EmitterLayer::updateRunning()
{
    const bool births = m_birthRate > 0
        && std::any_of(
            m_cells.begin(), m_cells.end(), [](const EmitterCell &c) { return c.birthRate > 0; });
    const bool running = births || !m_particles.empty();
    if (running && !m_frames) {
        // Starts the clock afresh, or the first frame would simulate the whole time spent idle.
        m_lastFrameSec = DisplayLink::nowSec();
        m_frames = DisplayLink::shared().subscribe([this](qreal now) { frame(now); });
    } else if (!running && m_frames) {
        m_frames.reset();
    }
}

void EmitterLayer::frame(qreal nowSec)
{
    const qreal dt = nowSec - m_lastFrameSec;
    m_lastFrameSec = nowSec;
    if (dt > 0)
        step(dt);
}

void EmitterLayer::step(qreal dtSec)
{
    dtSec = std::min(dtSec, kMaxCatchUpSec);
    while (dtSec > 0) {
        // A gap of 0.05 s becomes one step of 1/30 s and one of 1/60 s.
        const qreal dt = std::min(dtSec, kMaxStepSec);
        advance(dt);
        dtSec -= dt;
    }
    setNeedsDisplay();
    updateRunning();
}

void EmitterLayer::advance(qreal dt)
{
    for (Particle &p : m_particles) {
        p.ageSec += dt;
        // The velocity changes first, so the new speed already counts in this step's move.
        p.velocity += p.acceleration * dt;
        p.position += p.velocity * dt;
        p.scale = std::max<qreal>(0, p.scale + p.scaleSpeed * dt);
        p.angle += p.spin * dt;
        p.alpha = std::clamp<qreal>(p.alpha + p.alphaSpeed * dt, 0, 1);
    }
    // Removing keeps the order of the rest and births are added at the end, which keeps the list
    // oldest first as draw() expects.
    std::erase_if(m_particles, [](const Particle &p) { return p.ageSec >= p.lifetimeSec; });
    for (size_t i = 0; i < m_cells.size(); ++i) {
        // Fractions carry over between steps: 20 births a second add about 0.67 per 1/30 s step,
        // so the first step spawns none, the second one, and about 0.33 stays owed.
        m_births[i] += m_cells[i].birthRate * m_birthRate * dt;
        while (m_births[i] >= 1) {
            m_births[i] -= 1;
            spawn(int(i));
        }
    }
}

qreal EmitterLayer::uniform(qreal from, qreal to)
{
    // An empty range returns its start without drawing a random number; the distribution needs
    // from to be no greater than to.
    if (to <= from)
        return from;
    return std::uniform_real_distribution<qreal>(from, to)(m_random);
}

QPointF EmitterLayer::birthPoint()
{
    const qreal w = m_size.width(), h = m_size.height();
    switch (m_shape) {
    case Shape::Point:
        return m_position;
    case Shape::Line:
        return m_position + QPointF(uniform(-w / 2, w / 2), 0);
    case Shape::Rectangle:
        if (m_mode == Mode::Outline) {
            // A point on the perimeter, evenly by length.
            qreal d = uniform(0, 2 * (w + h));
            // Walks clockwise on screen from the top left, taking off each side passed. With w =
            // 10 and h = 4, d = 16 loses 10 and then 4, and the 2 left lands on the bottom edge at
            // (8, 4) from the corner.
            const QPointF corner = m_position - QPointF(w / 2, h / 2);
            if (d < w)
                return corner + QPointF(d, 0);
            if ((d -= w) < h)
                return corner + QPointF(w, d);
            if ((d -= h) < w)
                return corner + QPointF(w - d, h);
            return corner + QPointF(0, h - (d - w));
        }
        return m_position + QPointF(uniform(-w / 2, w / 2), uniform(-h / 2, h / 2));
    case Shape::Circle: {
        const qreal angle = uniform(0, 2 * M_PI);
        // The square root spreads points evenly by area: a quarter of them fall within half the
        // radius, as a quarter of the area does. Only the width sets the radius.
        const qreal radius = m_mode == Mode::Outline ? w / 2 : w / 2 * std::sqrt(uniform(0, 1));
        return m_position + QPointF(std::cos(angle), std::sin(angle)) * radius;
    }
    }
    return m_position;
}

void EmitterLayer::spawn(int cellIndex)
{
    const EmitterCell &cell = m_cells[cellIndex];
    Particle p;
    p.cell = cellIndex;
    p.position = birthPoint();
    p.lifetimeSec
        = std::max<qreal>(0, (cell.lifetimeSec + spread(cell.lifetimeRangeSec)) * m_lifetime);
    // The emission range is the full spread, so it is halved: pi/2 gives up to pi/4 on either
    // side.
    const qreal direction = cell.emissionLongitude + spread(cell.emissionRange / 2);
    const qreal speed = cell.velocity + spread(cell.velocityRange);
    p.velocity = QPointF(std::cos(direction), std::sin(direction)) * speed;
    p.acceleration = QPointF(cell.xAcceleration, cell.yAcceleration);
    p.scale = std::max<qreal>(0, cell.scale + spread(cell.scaleRange));
    p.scaleSpeed = cell.scaleSpeed;
    p.spin = cell.spin + spread(cell.spinRange);
    p.alpha = std::clamp<qreal>(cell.color.alphaF() + spread(cell.alphaRange), 0, 1);
    p.alphaSpeed = cell.alphaSpeed;
    // A particle without a lifetime is not kept, though its random numbers have been drawn by
    // then.
    if (p.lifetimeSec > 0)
        m_particles.push_back(p);
}

// The cell's image turned by a step of angle and scaled by a step of size,
// its centre placed on the sprite's pixel grid; made once for every emitter
// of that picture, so a rain laid again draws from what the last one made.
EmitterLayer::Sprite EmitterLayer::sprite(int cell, qreal angle, qreal scale, qreal dpr) const
{
    static QCache<SpriteKey, Sprite> kept(kSpriteBudgetBytes);
    const QImage &image = m_cellImages[size_t(cell)];
    const qreal turn = std::remainder(angle, 2 * M_PI);
    // The angle becomes a step from 0 to 127: a turn of -90 degrees rounds to -32 and wraps to 96,
    // which is 270 degrees. The size step is at least 1, so a tiny particle still gets a sprite.
    const SpriteKey key { image.cacheKey(),
        (int(std::lround(turn / (2 * M_PI) * kAngleSteps)) + kAngleSteps) % kAngleSteps,
        std::max(1, int(std::lround(scale * kScaleSteps))), std::llround(dpr * 4) };
    if (const Sprite *found = kept.object(key))
        return *found;
    // Sized from the rounded step, not the scale asked for, so the sprite fits every request that
    // shares its key.
    const QSizeF size = image.deviceIndependentSize() * (key.scaleStep / kScaleSteps);
    QTransform turnAndScale;
    turnAndScale.rotate(key.angleStep * 360.0 / kAngleSteps);
    const QRectF local(QPointF(-size.width() / 2, -size.height() / 2), size);
    // The extra pixel on each side leaves room for smoothed edges.
    const QRect pixels = turnAndScale.mapRect(local).toAlignedRect().adjusted(-1, -1, 1, 1);
    auto *made = new Sprite;
    made->image = blankImage(pixels.size());
    made->centre = -QPointF(pixels.topLeft());
    QPainter p(&made->image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    p.translate(made->centre);
    p.setTransform(turnAndScale, true);
    p.drawImage(local, image);
    p.end();
    made->image.setDevicePixelRatio(dpr);
    // Copied before the insert, because QCache owns the object from then on and deletes it at once
    // if it costs more than the whole budget.
    const Sprite sprite = *made;
    kept.insert(key, made, std::max<qsizetype>(1, made->image.sizeInBytes()));
    return sprite;
}

// Particles are blended from prepared sprites on the device's pixel grid:
// one untransformed draw each, which the raster engine does at once on this
// thread. A turned or sheared layer takes the general path.
void EmitterLayer::draw(QPainter &painter, const QRectF &)
{
    if (m_particles.empty())
        return;
    painter.save();
    if (m_renderMode == RenderMode::Additive)
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
    const QTransform base = painter.transform();
    const qreal baseOpacity = painter.opacity();
    const qreal dpr = painter.device()->devicePixelRatioF();
    // A sprite has a single scale, so this path needs equal, positive scales on both axes.
    const bool upright = base.type() <= QTransform::TxScale && base.m11() > 0
        && qFuzzyCompare(base.m11(), base.m22());
    const qreal deviceScale = base.m11() * dpr;
    if (upright) {
        // From here positions are mapped through base by hand, so that sprites can be placed on
        // whole device pixels.
        painter.resetTransform();
        painter.setRenderHint(
            QPainter::SmoothPixmapTransform, false); // whole pixels, nothing to smooth
    }
    const auto drawParticle = [&](const Particle &p) {
        const QImage &image = m_cellImages[size_t(p.cell)];
        if (image.isNull() || p.alpha <= 0 || p.scale <= 0)
            return;
        painter.setOpacity(baseOpacity * p.alpha);
        if (upright) {
            const Sprite s = sprite(p.cell, p.angle, p.scale * deviceScale, dpr);
            // Worked out in device pixels, then divided by the ratio for the painter: a mapped
            // 10.3 at ratio 2 with a centre of 6 gives 14.6, rounds to 15 and is drawn at 7.5.
            const QPointF at = base.map(p.position) * dpr - s.centre;
            painter.drawImage(QPointF(std::round(at.x()), std::round(at.y())) / dpr, s.image);
            return;
        }
        const QSizeF size = image.deviceIndependentSize() * p.scale;
        QTransform t = base;
        t.translate(p.position.x(), p.position.y());
        if (p.angle != 0)
            t.rotate(p.angle * kDegreesPerRadian);
        painter.setTransform(t);
        painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), image);
    };
    // Later draws cover earlier ones, so walking the list backwards puts the oldest particles on
    // top.
    if (m_renderMode == RenderMode::OldestLast) {
        for (auto it = m_particles.rbegin(); it != m_particles.rend(); ++it)
            drawParticle(*it);
    } else {
        for (const Particle &p : m_particles)
            drawParticle(p);
    }
    painter.restore();
}

} // namespace ui
