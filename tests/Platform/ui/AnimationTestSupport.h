#pragma once

#include "DisplayLink.h"
#include "LayerAnimator.h"
#include "UiTestSupport.h"

#include <QDir>
#include <QImage>

#include <cmath>

namespace uitest
{

// The UI fixture with a clean animator: time is stepped to exact moments
// and a frame is drawn there, so presentation values are read at that time.
class AnimationTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ui::LayerAnimator::shared().reset();
    }
    void TearDown() override
    {
        ui::LayerAnimator::shared().reset();
        UiTest::TearDown();
    }

    // Moves the clock to ms after the test's start and draws a frame there.
    void at(qint64 ms)
    {
        const qint64 now = platform::RunLoop::main().nowMs();
        if (ms > now)
            advance(ms - now);
        ui::LayerAnimator::shared().update();
    }

    // Saves a snapshot under $LQ_SNAPSHOT_DIR (when set) to look at.
    static void keep(const QImage &image, const QString &name)
    {
        const QString dir = qEnvironmentVariable("LQ_SNAPSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        image.save(dir + "/" + name + ".png");
    }
};

// The ease-out curve (0, 0, 0.58, 1) worked out by bisection, independent of
// TimingFunction: the progress at an elapsed fraction.
inline qreal easeOutReference(qreal x)
{
    const auto bx = [](qreal u) { return 3 * (1 - u) * u * u * 0.58 + u * u * u; };
    const auto by = [](qreal u) { return 3 * (1 - u) * u * u + u * u * u; };
    qreal lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        const qreal mid = (lo + hi) / 2;
        (bx(mid) < x ? lo : hi) = mid;
    }
    return by((lo + hi) / 2);
}

} // namespace uitest
