#pragma once

#include "Control.h"

namespace ui
{

// An on/off switch of the platform's fixed size; a tap flips it and sends
// ValueChanged.
class Switch : public Control
{
public:
    static constexpr QSizeF kSize { 51, 31 };

    explicit Switch(const QRectF &frame = {});

    bool isOn() const { return m_on; }
    void setOn(bool on);
    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor &color);
    QColor thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(const QColor &color);

    QSizeF sizeThatFits(const QSizeF &) const override { return kSize; }
    void setFrame(const QRectF &frame) override;

protected:
    void draw(QPainter &painter, const QRectF &rect) override;
    void endTracking(const Touch &touch, bool inside) override;

private:
    bool m_on = false;
    QColor m_onTint { 0x4C, 0xD9, 0x64 };
    QColor m_thumbTint { Qt::white };
};

} // namespace ui
