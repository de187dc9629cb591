#pragma once

#include <QByteArray>
#include <QSize>

namespace ui
{
class HostWindow;
}

// LQ_REPORT_SETTLED: the client tells a measuring process when it has settled
// after the sign-in: the main interface is drawn, the message socket is
// verified, and no HTTP transfer or picture decode has been under way for
// kQuietChecks checks in a row (one a frame). It prints "settled WxH" (the
// window's size) once and keeps running, so that the measuring process can
// read its memory and end it.
class LQSettledSignal
{
public:
    static constexpr const char *kEnv = "LQ_REPORT_SETTLED";
    static constexpr const char *kLine = "settled";
    static constexpr int kQuietChecks = 30;

    // Starts watching when the environment asks for it.
    static void watch(const ui::HostWindow &host);
    static QByteArray line(const QSize &windowSize);
};
