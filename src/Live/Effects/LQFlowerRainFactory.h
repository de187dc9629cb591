#pragma once

#include "LQRainFactory.h"
#include "RunLoop.h"

#include <QStringList>

// Flowers picked at random from a list of pictures, 180 drops, and a stop
// timer that reports the end of the rain whether or not drops still fall.
class LQFlowerRainFactory : public LQRainFactory
{
public:
    static constexpr int kRainNum = 180;
    static constexpr qreal kDefaultDurationSec = 3.0;

    // Builds the container, (0, 0, target width, target height - 400), in target.
    LQFlowerRainFactory(const QStringList &images, ui::View &target, LQRainRandom random = {});

    // Also (re)starts the stop timer with the duration of this moment.
    void startRain() override;

    // The fall times keep the duration the drops were built with.
    qreal rainDuration() const { return m_rainDurationSec; }
    void setRainDuration(qreal seconds) { m_rainDurationSec = seconds; }
    void setDidEndRainBlock(std::function<void()> block) { m_didEndRainBlock = std::move(block); }
    qint64 rainNum() const { return m_rainNum; }
    bool hasPendingStop() const { return m_stopTimer.active(); }

    static constexpr qreal kContainerShortPt = 400;

protected:
    ui::Image dropImage() override;
    qreal fallFactorSec() const override;

private:
    void stopBlockRun();

    QStringList m_images;
    qint64 m_rainNum = kRainNum;
    qreal m_rainDurationSec = kDefaultDurationSec;
    std::function<void()> m_didEndRainBlock;
    platform::TimerHandle m_stopTimer;
};
