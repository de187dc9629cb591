#pragma once

#include "BaseScreenTestSupport.h"
#include "RunLoop.h"

#include <random>

namespace effectstest
{

// A key window on the hand clock; at() moves it to a time after the test's
// start and draws a frame there.
class EffectsTest : public basetest::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_startMs = platform::RunLoop::main().nowMs();
    }
    void at(qint64 ms)
    {
        const qint64 now = platform::RunLoop::main().nowMs();
        if (m_startMs + ms > now)
            advance(m_startMs + ms - now);
        ui::LayerAnimator::shared().update();
    }
    // A repeatable source of 32-bit draws.
    static std::function<quint32()> seeded(unsigned seed)
    {
        auto engine = std::make_shared<std::mt19937>(seed);
        return [engine] { return quint32((*engine)()); };
    }

private:
    qint64 m_startMs = 0;
};

} // namespace effectstest
