#pragma once

#include <QByteArray>
#include <QSize>

namespace ui
{
class HostWindow;
}

// The client settles after the sign-in once the main interface is drawn, the
// message socket is verified, and no HTTP transfer or picture decode has been
// under way for kQuietChecks checks in a row (one a frame). Then it gives
// back what the way there left behind (LQMemoryRelease; at the latest
// kReleaseLatestChecks checks after the main interface came).
// LQ_REPORT_SETTLED: the client tells a measuring process when it has settled
// and drawn once more after giving memory back: it prints "settled WxH" (the
// window's size) once and keeps running, so that the measuring process can
// read its memory and end it.
class LQSettledSignal
{
public:
    static constexpr const char *kEnv = "LQ_REPORT_SETTLED";
    static constexpr const char *kLine = "settled";
    static constexpr int kQuietChecks = 30;
    static constexpr int kReleaseLatestChecks = 60 * 60; // about a minute

    static void watch(const ui::HostWindow &host);
    static QByteArray line(const QSize &windowSize);
};
