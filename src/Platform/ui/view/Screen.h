#pragma once

#include <QRectF>

namespace ui
{

// The phone's screen: its size in points and pixels per point. Tests and the
// host may change both; reset() restores the default 375 x 667 at scale 2.
class Screen
{
public:
    static Screen &main();

    QRectF bounds() const { return QRectF(QPointF(0, 0), m_size); }
    QSizeF size() const { return m_size; }
    qreal scale() const { return m_scale; }
    void setSize(const QSizeF &size) { m_size = size; }
    void setScale(qreal scale) { m_scale = scale > 0 ? scale : 1.0; }
    void reset();

private:
    Screen() { reset(); }
    QSizeF m_size;
    qreal m_scale = 2.0;
};

} // namespace ui
