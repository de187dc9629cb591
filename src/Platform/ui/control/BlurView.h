#pragma once

#include "View.h"

namespace ui
{

// Frosted glass: draws what lies behind it in its window, blurred and tinted.
class BlurView : public View
{
public:
    enum class Style { ExtraLight, Light, Dark };

    explicit BlurView(Style style = Style::Light, const QRectF &frame = {});

    Style style() const { return m_style; }
    void setStyle(Style style);
    qreal blurRadius() const { return m_radius; }
    void setBlurRadius(qreal radius);

protected:
    void draw(QPainter &painter, const QRectF &rect) override;

private:
    Style m_style;
    qreal m_radius = 20;
};

} // namespace ui
