#pragma once

#include "EmitterLayer.h"
#include "Image.h"
#include "RunLoop.h"

#include <QList>

#include <functional>

// Copies of the theme's red packet fall from above the view's top edge for
// snowTime seconds; ten seconds after that the view removes itself. Takes no
// touches. A start in any state builds a fresh emitter and cancels a
// pending removal.
class LQSnowFLowEmitter : public ui::View
{
public:
    static constexpr qreal kDefaultSnowTimeSec = 4.0;
    static constexpr qreal kDefaultMakeSpeed = 2.0;
    static constexpr qint64 kRemovalDelayMs = 10000;
    static constexpr qreal kEmitterAbovePt = 50;
    static inline const QPointF kOutOfSightPoint { 0, 1500 };

    explicit LQSnowFLowEmitter(const QRectF &frame = {});

    void startSnowing();
    // Births move out of sight; what falls falls on; the removal is scheduled.
    void stopSnowing();
    void removeAnimation();

    qreal snowTime = kDefaultSnowTimeSec;
    qreal makeSpeed = kDefaultMakeSpeed; // how fast each cell's particles live
    // The pictures that fall; the theme's activity red packets unless a test sets it.
    std::function<QList<ui::Image>()> snowImages;

    ui::EmitterLayer *snowEmitterLayer() const { return m_snowEmitterLayer.get(); }
    bool hasPendingRemoval() const { return m_timer.active(); }
    bool hasPendingStop() const { return m_autoStopTimer.active(); }

private:
    void initEmitter();

    std::shared_ptr<ui::EmitterLayer> m_snowEmitterLayer;
    platform::TimerHandle m_timer;
    platform::TimerHandle m_autoStopTimer;
};
