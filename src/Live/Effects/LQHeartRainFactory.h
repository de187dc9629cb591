#pragma once

#include "LQRainFactory.h"

// One heart picture, 300 drops that also fade and grow as they fall; no timer.
class LQHeartRainFactory : public LQRainFactory
{
public:
    static constexpr int kRainNum = 300;
    static constexpr qreal kFallSec = 3.0;

    // Builds the container, the target's bounds, in target.
    LQHeartRainFactory(const QString &imageName, ui::View &target, LQRainRandom random = {});

    // The opacity patterns cycle over every heart drop of the process; a test
    // starts the cycle again.
    static void resetOpacityPatterns();
    static const std::vector<qreal> &opacityPattern(int index);

protected:
    ui::Image dropImage() override { return m_rainImage; }
    qreal fallFactorSec() const override { return kFallSec; }
    void addExtras(std::vector<std::shared_ptr<ui::Animation>> &animations, qreal pathY) override;

private:
    ui::Image m_rainImage;
};
