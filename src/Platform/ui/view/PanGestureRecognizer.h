#pragma once

#include "GestureRecognizer.h"

#include <deque>

namespace ui
{

// Begins once the finger has moved a little; reports the translation from
// where the finger went down and the recent velocity, in points per second.
class PanGestureRecognizer : public GestureRecognizer
{
public:
    using GestureRecognizer::GestureRecognizer;

    // In the given view's coordinates (nullptr: the window's).
    QPointF translationInView(const View *view) const;
    void setTranslation(const QPointF &translation, const View *view);
    QPointF velocityInView(const View *view) const;

protected:
    void touchesBegan(const TouchSet &touches, const Event &event) override;
    void touchesMoved(const TouchSet &touches, const Event &event) override;
    void touchesEnded(const TouchSet &touches, const Event &event) override;
    void reset() override;

private:
    struct Sample {
        QPointF point;
        qint64 ms;
    };
    QPointF vectorInView(const QPointF &from, const QPointF &to, const View *view) const;
    void record(const QPointF &point, qint64 ms);

    QPointF m_start;
    QPointF m_current;
    std::deque<Sample> m_samples;
};

} // namespace ui
