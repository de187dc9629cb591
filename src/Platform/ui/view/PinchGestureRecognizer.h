#pragma once

#include "GestureRecognizer.h"

namespace ui
{

// Two fingers: the scale is their distance over the distance they started at.
class PinchGestureRecognizer : public GestureRecognizer
{
public:
    using GestureRecognizer::GestureRecognizer;

    qreal scale() const { return m_scale; }
    void setScale(qreal scale);

protected:
    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesMoved(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void reset() override;

private:
    qreal distance() const;
    qreal m_startDistance = 0;
    qreal m_scale = 1;
};

} // namespace ui
