#pragma once

#include "DisplayLink.h"
#include "EmitterCell.h"
#include "View.h"

#include <random>
#include <vector>

namespace ui
{

// A particle system: while its birth rate and its cells' are above zero it
// gives birth to particles on its emitter shape, moves, turns, scales and
// fades them each display-link frame and drops them at the end of their
// lives. The simulation runs only while something is born or alive.
class EmitterLayer : public View
{
public:
    enum class Shape { Point, Line, Rectangle, Circle };
    enum class Mode { Points, Outline, Surface };
    enum class RenderMode { Unordered, OldestFirst, OldestLast, Additive };

    explicit EmitterLayer(const QRectF &frame = {});
    ~EmitterLayer() override;

    QPointF emitterPosition() const { return m_position; }
    void setEmitterPosition(const QPointF &position) { m_position = position; }
    QSizeF emitterSize() const { return m_size; }
    void setEmitterSize(const QSizeF &size) { m_size = size; }
    Shape emitterShape() const { return m_shape; }
    void setEmitterShape(Shape shape) { m_shape = shape; }
    Mode emitterMode() const { return m_mode; }
    void setEmitterMode(Mode mode) { m_mode = mode; }
    RenderMode renderMode() const { return m_renderMode; }
    void setRenderMode(RenderMode mode);
    // Multipliers of every cell's birth rate and lifetime.
    qreal birthRate() const { return m_birthRate; }
    void setBirthRate(qreal rate);
    qreal lifetime() const { return m_lifetime; }
    void setLifetime(qreal factor) { m_lifetime = std::max<qreal>(0, factor); }
    // The same seed gives the same particles.
    void setSeed(unsigned seed) { m_random.seed(seed); }

    const std::vector<EmitterCell> &cells() const { return m_cells; }
    void setCells(std::vector<EmitterCell> cells);
    int particleCount() const { return int(m_particles.size()); }
    // Moves the simulation on by dt seconds (the display link calls it).
    void step(qreal dtSec);

protected:
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    struct Particle {
        QPointF position;
        QPointF velocity;
        QPointF acceleration;
        qreal ageSec = 0;
        qreal lifetimeSec = 0;
        qreal scale = 1;
        qreal scaleSpeed = 0;
        qreal angle = 0;
        qreal spin = 0;
        qreal alpha = 1;
        qreal alphaSpeed = 0;
        int cell = 0;
    };

    struct Sprite {
        QImage image; // turned and scaled, on device pixels
        QPointF centre; // where the particle's position falls in it, in pixels
    };

    Sprite sprite(int cell, qreal angle, qreal scale, qreal dpr) const;
    void frame(qreal nowSec);
    void updateRunning();
    void advance(qreal dtSec);
    void spawn(int cellIndex);
    QPointF birthPoint();
    qreal uniform(qreal from, qreal to);
    qreal spread(qreal range) { return uniform(-range, range); }

    QPointF m_position;
    QSizeF m_size;
    Shape m_shape = Shape::Point;
    Mode m_mode = Mode::Points;
    RenderMode m_renderMode = RenderMode::Unordered;
    qreal m_birthRate = 1;
    qreal m_lifetime = 1;
    std::vector<EmitterCell> m_cells;
    // Tinted by the cell's colour. An upright frame blends each particle from
    // a sprite of it (see sprite()), no transformed draw per particle.
    std::vector<QImage> m_cellImages;
    std::vector<qreal> m_births; // fractions of a particle owed, per cell
    std::vector<Particle> m_particles; // oldest first
    std::mt19937 m_random { 1 };
    DisplayLink::Subscription m_frames;
    qreal m_lastFrameSec = 0;
};

} // namespace ui
